#include "app/settings/LaunchAtLoginRowPresentation.h"

namespace nimbrel {

LaunchAtLoginRowPresentation LaunchAtLoginRowPresentation::of(LoginItemState state) {
    using Color = BadgeColor;
    switch (state) {
    case LoginItemState::enabled:
        return {"Active", Color::green, true, std::nullopt};
    case LoginItemState::disabled:
        return {"Off", Color::secondary, true, std::nullopt};
    case LoginItemState::requiresApproval:
        return {"Needs permission", Color::orange, true, "Waiting for approval in the desktop's settings."};
    case LoginItemState::unsupported:
        break;
    }
    return {"Unavailable", Color::secondary, false, "Nimbrel could not find its own program file to start at login."};
}

}  // namespace nimbrel
