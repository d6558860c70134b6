#pragma once

namespace nimbrel {

enum class SystemWiFiPower { on, offOrUnavailable };

// The Wi-Fi power as read, and whether it may be changed.
struct SystemWiFiPowerSnapshot {
    SystemWiFiPower power = SystemWiFiPower::offOrUnavailable;
    // Changing the power needs an administrator.
    bool requiresAdministrator = false;
    // The page may offer the switch.
    bool canToggle = false;

    bool operator==(const SystemWiFiPowerSnapshot&) const = default;
};

}  // namespace nimbrel
