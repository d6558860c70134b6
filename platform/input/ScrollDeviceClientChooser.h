#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/input/ScrollDeviceClient.h"

namespace nimbrel {

// The X server's input devices when the program runs on X11 and the run is not simulated; none
// otherwise, and Qt's own view of each scroll event serves.
template <>
struct ClientChooser<ScrollDeviceClient> {
    static constexpr std::string_view facility = "scroll devices";
    static ClientChoice<ScrollDeviceClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
