#pragma once

#include <set>
#include <string>
#include <tuple>

#include "core/display/DisplayPolicy.h"
#include "core/settings/SettingsMember.h"

namespace nimbrel {

// The "displays" section of the settings document.
struct DisplaySettings {
    DisplayPolicy policy = DisplayPolicy::builtIn();
    bool showInFullscreen = true;
    std::set<std::string> disabledDisplayUUIDs;
    bool hideFromScreenCapture = false;
    // Kept trimmed and lower-cased (ApplicationVisibilityPolicy::normalizedBundleIdentifiers).
    std::set<std::string> hiddenInAppBundleIdentifiers;

    bool operator==(const DisplaySettings&) const = default;

    static constexpr auto members() {
        using S = DisplaySettings;
        return std::tuple{SettingsMember{"policy", &S::policy},
                          SettingsMember{"showInFullscreen", &S::showInFullscreen},
                          SettingsMember{"disabledDisplayUUIDs", &S::disabledDisplayUUIDs},
                          SettingsMember{"hideFromScreenCapture", &S::hideFromScreenCapture},
                          SettingsMember{"hiddenInAppBundleIdentifiers", &S::hiddenInAppBundleIdentifiers}};
    }
};

}  // namespace nimbrel
