#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/overlay/OverlayPanelClient.h"

namespace nimbrel {

// The island's panels are always the desktop's windows, named after Qt's platform (offscreen windows on
// Qt's offscreen platform).
template <>
struct ClientChooser<OverlayPanelClient> {
    static constexpr std::string_view facility = "panels";
    static ClientChoice<OverlayPanelClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
