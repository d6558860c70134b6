#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/bluetooth/AudioRouteMonitor.h"

namespace nimbrel {

// The audio route is the sound server's ("PulseAudio", which PipeWire also serves) when the server
// accepts a connection within `timeout` (asked once, at start) and the run is not a simulated one. A
// simulated run has no route monitor ("none"): its Bluetooth comes from the simulated Bluetooth client
// alone, and so does a desktop without a sound server. `server` is as for PulseAudioRouteMonitor.
template <>
struct ClientChooser<AudioRouteMonitor> {
    static constexpr std::string_view facility = "audio route";

    static ClientChoice<AudioRouteMonitor> choose(ClientSet& clients, std::optional<std::string> server = std::nullopt,
                                                  std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));
};

}  // namespace nimbrel
