#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/PointerClient.h"

namespace nimbrel {

// The X server's pointer whenever the program runs on X11, even in a run on the simulated system (a
// scenario, the demo); the simulated system's only without a display (Qt's offscreen platform).
template <>
struct ClientChooser<PointerClient> {
    static constexpr std::string_view facility = "pointer";
    static ClientChoice<PointerClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
