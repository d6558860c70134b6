#pragma once

#include <tuple>

#include "core/settings/SettingsMember.h"

namespace nimbrel {

// The "gestures" section of the settings document: two-finger swipes on the island.
struct GestureSettings {
    bool swipeToToggleOpen = true;
    bool swipeToDismissActivity = true;
    bool swipeToSkipMedia = true;

    bool operator==(const GestureSettings&) const = default;

    static constexpr auto members() {
        using S = GestureSettings;
        return std::tuple{SettingsMember{"swipeToToggleOpen", &S::swipeToToggleOpen},
                          SettingsMember{"swipeToDismissActivity", &S::swipeToDismissActivity},
                          SettingsMember{"swipeToSkipMedia", &S::swipeToSkipMedia}};
    }
};

}  // namespace nimbrel
