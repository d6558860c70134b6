/*
 * Picks the sound-server connection for a run and pairs it with a function that tells its backend
 * name.
 */
#include "platform/audio/PulseAudioConnectionChooser.h"

#include <utility>

#include "platform/ClientSet.h"

namespace nimbrel {

ClientChoice<PulseAudioConnection> ClientChooser<PulseAudioConnection>::choose(ClientSet& clients) {
    if (clients.context().simulatedRun) {
        return {nullptr, "none"};
    }
    auto connection = std::make_shared<PulseAudioConnection>();
    return {connection, soundServerBackendName(connection)};
}

std::function<std::string()> soundServerBackendName(std::shared_ptr<PulseAudioConnection> connection) {
    // The returned function shares ownership of the connection and asks isReady at each call, so
    // the name follows the connection's current state.
    return [connection = std::move(connection)]() -> std::string {
        return connection->isReady() ? "PulseAudio" : "unavailable";
    };
}

}  // namespace nimbrel
