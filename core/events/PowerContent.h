#pragma once

#include <optional>

namespace nimbrel {

// Power source, charging, battery level and Low Power Mode.
struct PowerContent {
    enum class ChangeKind {
        sourceChanged,
        chargingStateChanged,
        lowBattery,
        fullyCharged,
        lowPowerModeChanged,
    };

    ChangeKind changeKind = ChangeKind::sourceChanged;
    bool isOnACPower = false;
    bool isCharging = false;
    // Absent on a machine without a battery.
    std::optional<int> batteryPercent{};
    bool isLowPowerModeOn = false;

    bool operator==(const PowerContent&) const = default;
};

}  // namespace nimbrel
