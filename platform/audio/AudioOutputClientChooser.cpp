/*
 * Builds the audio output client for the kind of run, fetching the sound-server connection only on
 * a desktop run.
 */
#include "platform/audio/AudioOutputClientChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/audio/PulseAudioConnectionChooser.h"
#include "platform/audio/PulseAudioOutputClient.h"
#include "platform/simulated/SimulatedAudioOutputClient.h"

namespace nimbrel {

ClientChoice<AudioOutputClient> ClientChooser<AudioOutputClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        // The same connection goes to the client and to its backend name, so the name describes
        // the connection the client works over.
        const auto connection = clients.obtain<PulseAudioConnection>();
        return {std::make_shared<PulseAudioOutputClient>(context.mainExecutor, connection),
                soundServerBackendName(connection)};
    }
    return {std::make_shared<SimulatedAudioOutputClient>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
