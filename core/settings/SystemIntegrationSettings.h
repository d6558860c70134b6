#pragma once

#include <array>
#include <string_view>
#include <tuple>

#include "core/settings/CaseNames.h"
#include "core/settings/SettingsMember.h"

namespace nimbrel {

// Which announcements the island leaves to the system's own indicators on system version 26 and later:
// volume, power and Focus changes (complementary), or volume changes only (custom).
enum class SystemAlertIntegrationMode { complementary, custom };

template <>
struct CaseNames<SystemAlertIntegrationMode> {
    static constexpr std::array<std::string_view, 2> names{"complementary", "custom"};
};

// Where a finished countdown is announced: a system notification (the island being the fallback when
// none is posted), or the island, without sound.
enum class TimerAlertDestination { system, island };

template <>
struct CaseNames<TimerAlertDestination> {
    static constexpr std::array<std::string_view, 2> names{"system", "island"};
};

// The alert profile ("systemIntegration" inside "notifications"): how the island shares announcements
// with the operating system's own indicators and notifications.
struct SystemIntegrationSettings {
    SystemAlertIntegrationMode mode = SystemAlertIntegrationMode::complementary;
    bool headphoneConnectionAlerts = true;
    bool calendarAlerts = true;
    TimerAlertDestination timerAlertDestination = TimerAlertDestination::system;
    bool timerSoundEnabled = true;

    bool operator==(const SystemIntegrationSettings&) const = default;

    static constexpr auto members() {
        using S = SystemIntegrationSettings;
        return std::tuple{SettingsMember{"mode", &S::mode},
                          SettingsMember{"headphoneConnectionAlerts", &S::headphoneConnectionAlerts},
                          SettingsMember{"calendarAlerts", &S::calendarAlerts},
                          SettingsMember{"timerAlertDestination", &S::timerAlertDestination},
                          SettingsMember{"timerSoundEnabled", &S::timerSoundEnabled}};
    }
};

}  // namespace nimbrel
