/*
 * Picks the simulated client under a fixed name, or the Qt one with a function that asks for its
 * name anew.
 */
#include "platform/cues/SoundCueClientChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/cues/QtSoundCueClient.h"
#include "platform/simulated/SimulatedSoundCueClient.h"

namespace nimbrel {

ClientChoice<SoundCueClient> ClientChooser<SoundCueClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedSoundCueClient>(context.system), "simulated"};
    }
    auto client = std::make_shared<QtSoundCueClient>();
    // The lambda shares ownership, so the client lives as long as the name function.
    return {client, [client] { return client->backendName(); }};
}

}  // namespace nimbrel
