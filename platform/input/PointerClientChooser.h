#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/input/PointerClient.h"

namespace nimbrel {

// The X server's pointer whenever the program runs on X11, even in a run on the simulated system (a
// scenario, the demo). Without an X server a simulated run follows the simulated system's pointer, and a
// desktop run's pointer is unavailable.
template <>
struct ClientChooser<PointerClient> {
    static constexpr std::string_view facility = "pointer";
    static ClientChoice<PointerClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
