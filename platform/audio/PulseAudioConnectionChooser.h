#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/audio/PulseAudioConnection.h"

namespace nimbrel {

// The program's one sound-server connection, shared by the audio output, the audio outputs and the
// audio route. A desktop run always makes it, whether the server answers yet or not (the connection
// follows the server's coming and going); a run on the simulated system has none ("none").
template <>
struct ClientChooser<PulseAudioConnection> {
    static constexpr std::string_view facility = "sound server";

    static ClientChoice<PulseAudioConnection> choose(ClientSet& clients);
};

// The backend name, in the diagnostics report, of a facility served over `connection`: "PulseAudio"
// while the server is connected, "unavailable" while it is not.
std::function<std::string()> soundServerBackendName(std::shared_ptr<PulseAudioConnection> connection);

}  // namespace nimbrel
