#pragma once

#include <optional>

namespace nimbrel {

// The power field of the system status.
struct SystemPowerStatus {
    // The computer has an internal battery.
    bool hasBattery = false;
    // It runs on external power.
    bool isOnACPower = false;
    bool isCharging = false;
    // The charge in percent; absent when the system reports none.
    std::optional<int> batteryPercent{};
    bool isLowPowerModeOn = false;

    bool operator==(const SystemPowerStatus&) const = default;
};

}  // namespace nimbrel
