#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/bluetooth/AudioRouteMonitor.h"

namespace nimbrel {

// The audio route is chosen by the kind of run, never by asking the server at start. A desktop run
// takes the sound server's ("PulseAudio", which PipeWire also serves; "unavailable" in the report while
// no server answers) over the program's one sound-server connection. A simulated run has no route
// monitor ("none"): its Bluetooth comes from the simulated Bluetooth client alone.
template <>
struct ClientChooser<AudioRouteMonitor> {
    static constexpr std::string_view facility = "audio route";

    static ClientChoice<AudioRouteMonitor> choose(ClientSet& clients);
};

}  // namespace nimbrel
