#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/screens/DisplayNotchClient.h"

namespace nimbrel {

// The displays' camera housings: a desktop run's displays have none (no Linux display reports one); a
// simulated run's are the simulated system's.
template <>
struct ClientChooser<DisplayNotchClient> {
    static constexpr std::string_view facility = "camera housings";
    static ClientChoice<DisplayNotchClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
