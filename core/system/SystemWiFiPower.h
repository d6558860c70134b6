#pragma once

namespace nimbrel {

// The radio's power as read (switched off by its hardware switch too reads off). A machine without a
// Wi-Fi adapter gives no reading: its control fails with `noWiFiInterface`.
enum class SystemWiFiPower { on, off };

// The Wi-Fi power as read, and whether it may be changed.
struct SystemWiFiPowerSnapshot {
    SystemWiFiPower power = SystemWiFiPower::off;
    // Changing the power needs an administrator.
    bool requiresAdministrator = false;
    // The page may offer the switch.
    bool canToggle = false;

    bool operator==(const SystemWiFiPowerSnapshot&) const = default;
};

}  // namespace nimbrel
