/*
 * Tries the sound server first and falls back to the simulated output, so the choice holds a
 * client either way. The probe is the only step that may wait, and a simulated run skips it
 * through the short circuit.
 */
#include "platform/AudioOutputClientChooser.h"

#include <memory>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/PulseAudioOutputClient.h"
#include "platform/SoundServerProbe.h"
#include "platform/simulated/SimulatedAudioOutputClient.h"

namespace nimbrel {

ClientChoice<AudioOutputClient> ClientChooser<AudioOutputClient>::choose(ClientSet& clients,
                                                                         std::optional<std::string> server,
                                                                         std::chrono::milliseconds timeout) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun && soundServerAcceptsConnection(server, timeout)) {
        // Moved only here, as the probe above still had to read `server`.
        return {std::make_shared<PulseAudioOutputClient>(context.mainExecutor, std::move(server)), soundServerName};
    }
    return {std::make_shared<SimulatedAudioOutputClient>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
