#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/PointerClient.h"

namespace nimbrel {

// The X server's pointer when the program runs on X11 and the run is not simulated, else the simulated
// system's.
template <>
struct ClientChooser<PointerClient> {
    static constexpr std::string_view facility = "pointer";
    static ClientChoice<PointerClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
