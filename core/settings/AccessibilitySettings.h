#pragma once

#include <tuple>

#include "core/settings/SettingsMember.h"

namespace nimbrel {

// The "accessibility" section of the settings document.
struct AccessibilitySettings {
    bool extendedTimeouts = false;       // peek durations are doubled
    bool keyboardModePreferred = false;  // the island takes keyboard focus whenever it expands

    bool operator==(const AccessibilitySettings&) const = default;

    static constexpr auto members() {
        using S = AccessibilitySettings;
        return std::tuple{SettingsMember{"extendedTimeouts", &S::extendedTimeouts},
                          SettingsMember{"keyboardModePreferred", &S::keyboardModePreferred}};
    }
};

}  // namespace nimbrel
