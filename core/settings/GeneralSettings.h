/*
 * Holds the general preferences as plain values with their defaults and pairs each field with its
 * JSON key in members(). The settings coding reads and writes by that list, so a field missing
 * from it would be neither stored nor restored.
 */
#pragma once

#include <optional>
#include <tuple>

#include "core/settings/HotKeyCombination.h"
#include "core/settings/SettingsEnumerations.h"
#include "core/settings/SettingsMember.h"

namespace nimbrel {

// The "general" section of the settings document.
struct GeneralSettings {
    bool launchAtLoginDesired = false;
    bool hapticsEnabled = true;
    bool lockScreenSoundsEnabled = false;
    // A document older than version 8 that holds lastEvent is moved to duo when it is loaded.
    IdleContent idleContent = IdleContent::duo;
    // Normalising clamps this to 1.0 to 10.0 seconds; a NaN becomes 1.0.
    double peekDurationSeconds = 2.5;
    // No hot key means no shortcut is set; a stored section without one reads back without one.
    std::optional<HotKeyCombination> hotkey = HotKeyCombination::defaultToggleIsland();
    bool lockScreenWidgetEnabled = true;
    // Loading a document older than version 7 sets this back to false, whatever it stored.
    bool expandOnHover = false;
    bool shelfRemovesItemsAfterDragOut = false;

    bool operator==(const GeneralSettings&) const = default;

    static constexpr auto members() {
        using S = GeneralSettings;
        return std::tuple{SettingsMember{"launchAtLoginDesired", &S::launchAtLoginDesired},
                          SettingsMember{"hapticsEnabled", &S::hapticsEnabled},
                          SettingsMember{"lockScreenSoundsEnabled", &S::lockScreenSoundsEnabled},
                          SettingsMember{"idleContent", &S::idleContent},
                          SettingsMember{"peekDurationSeconds", &S::peekDurationSeconds},
                          SettingsMember{"hotkey", &S::hotkey},
                          SettingsMember{"lockScreenWidgetEnabled", &S::lockScreenWidgetEnabled},
                          SettingsMember{"expandOnHover", &S::expandOnHover},
                          SettingsMember{"shelfRemovesItemsAfterDragOut", &S::shelfRemovesItemsAfterDragOut}};
    }
};

}  // namespace nimbrel
