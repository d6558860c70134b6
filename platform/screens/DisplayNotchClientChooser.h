#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/screens/DisplayNotchClient.h"

namespace nimbrel {

// The displays' camera housings have no Linux form: they are always the simulated system's.
template <>
struct ClientChooser<DisplayNotchClient> {
    static constexpr std::string_view facility = "camera housings";
    static ClientChoice<DisplayNotchClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
