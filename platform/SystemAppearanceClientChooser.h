#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/SystemAppearanceClient.h"

namespace nimbrel {

// The system's look (display options, accent colour, version) is the simulated system's.
template <>
struct ClientChooser<SystemAppearanceClient> {
    static constexpr std::string_view facility = "appearance";
    static ClientChoice<SystemAppearanceClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
