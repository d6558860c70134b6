#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/appearance/SystemAppearanceClient.h"

namespace nimbrel {

// On a desktop run the desktop's display options and accent (its portal's settings, else GIO's, else the
// defaults); on a simulated run the simulated system's look.
template <>
struct ClientChooser<SystemAppearanceClient> {
    static constexpr std::string_view facility = "appearance";
    static ClientChoice<SystemAppearanceClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
