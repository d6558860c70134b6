#pragma once

#include <optional>
#include <string>

#include "core/lock/LockWidgetLayout.h"
#include "core/settings/LockScreenGlassStyle.h"
#include "core/settings/SettingsEnumerations.h"

namespace nimbrel {

// What the lock card's heartbeat saw, for its log line: the latch, the session's report, the veto, the
// content, the panel and the pointer, and the card's material. The card is never in a private space of
// the window system here, nor on native glass.
struct LockHeartbeatState {
    bool latch = false;
    std::optional<bool> system{};
    bool veto = false;
    LockWidgetLayout::ContentKind content = LockWidgetLayout::ContentKind::empty;
    bool panelVisible = false;
    bool input = false;
    LockScreenGlassStyle materialPreference = LockScreenGlassStyle::clear;
    double frost = 0;
    // Whether a panel exists to carry the material.
    bool hasPanel = false;
    bool reduceTransparency = false;
    LockScreenWidgetSize size = LockScreenWidgetSize::compact;

    bool operator==(const LockHeartbeatState&) const = default;

    // "latch=true system=unknown veto=false content=media ... size=compact": every field as name=value,
    // one space apart; the frost in whole percent (halves away from zero), the material the card draws
    // ("unconfigured" without a panel, "opaque" with Reduce Transparency, else "legacy").
    std::string line() const;
};

}  // namespace nimbrel
