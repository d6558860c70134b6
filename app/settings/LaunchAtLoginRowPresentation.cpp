/*
 * Maps each autostart state to a fixed badge, colour, switch setting and optional note, without
 * touching a widget or the desktop.
 */
#include "app/settings/LaunchAtLoginRowPresentation.h"

namespace nimbrel {

LaunchAtLoginRowPresentation LaunchAtLoginRowPresentation::of(AutostartState state) {
    using Color = BadgeColor;
    switch (state) {
    case AutostartState::enabled:
        return {"Active", Color::green, true, std::nullopt};
    case AutostartState::disabled:
        return {"Off", Color::secondary, true, std::nullopt};
    case AutostartState::requiresApproval:
        return {"Needs permission", Color::orange, true, "Waiting for approval in the desktop's settings."};
    case AutostartState::unsupported:
        break;
    }
    // Also the answer for a value without a case, and the only one that disables the switch.
    return {"Unavailable", Color::secondary, false, "Nimbrel could not find its own program file to start at login."};
}

}  // namespace nimbrel
