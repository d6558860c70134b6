#pragma once

#include <set>
#include <string>
#include <tuple>

#include "core/display/DisplayPolicy.h"
#include "core/settings/SettingsMember.h"

namespace nimbrel {

// The "displays" section of the settings document.
struct DisplaySettings {
    // The primary screen by default: most desktops have no built-in panel, and the default needs no
    // substitute there. A stored choice, the built-in display too, is kept.
    DisplayPolicy policy = DisplayPolicy::primary();
    bool showInFullscreen = true;
    std::set<std::string> disabledDisplayUUIDs;
    bool hideFromScreenCapture = false;
    // Kept trimmed and lower-cased (ApplicationVisibilityPolicy::normalizedApplicationIDs).
    std::set<std::string> hiddenInApplicationIDs;

    bool operator==(const DisplaySettings&) const = default;

    static constexpr auto members() {
        using S = DisplaySettings;
        return std::tuple{SettingsMember{"policy", &S::policy},
                          SettingsMember{"showInFullscreen", &S::showInFullscreen},
                          SettingsMember{"disabledDisplayUUIDs", &S::disabledDisplayUUIDs},
                          SettingsMember{"hideFromScreenCapture", &S::hideFromScreenCapture},
                          SettingsMember{"hiddenInAppBundleIdentifiers", &S::hiddenInApplicationIDs}};
    }
};

}  // namespace nimbrel
