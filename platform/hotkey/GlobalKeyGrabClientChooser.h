#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/hotkey/GlobalKeyGrabClient.h"

namespace nimbrel {

// The hot key is grabbed on the X server whenever Qt runs on X11, in a scenario or the demo too (it is
// the person's hand, like the pointer). Without an X server a desktop run's hot key is unavailable, and
// a simulated run's is the simulated one.
template <>
struct ClientChooser<GlobalKeyGrabClient> {
    static constexpr std::string_view facility = "hot key";
    static ClientChoice<GlobalKeyGrabClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
