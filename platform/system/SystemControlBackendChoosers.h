#pragma once

#include <string_view>

#include "core/system/SystemControlBackends.h"
#include "platform/ClientChooser.h"

namespace nimbrel {

// The audio outputs are the sound server's sinks ("PulseAudio", which PipeWire also serves) over the
// program's one sound-server connection unless the run is simulated; while no server answers the
// control shows itself unavailable ("unavailable" in the report) and reads again when the server comes.
template <>
struct ClientChooser<SystemAudioRoutingBackend> {
    static constexpr std::string_view facility = "audio outputs";
    static ClientChoice<SystemAudioRoutingBackend> choose(ClientSet& clients);
};

// Wi-Fi power is NetworkManager's, over the program's one NetworkManagerConnection, unless the run is
// simulated; without NetworkManager there is no Wi-Fi interface.
template <>
struct ClientChooser<SystemWiFiPowerBackend> {
    static constexpr std::string_view facility = "Wi-Fi power";
    static ClientChoice<SystemWiFiPowerBackend> choose(ClientSet& clients);
};

}  // namespace nimbrel
