#pragma once

#include <optional>

namespace nimbrel {

// The simulated computer's power: a laptop on its adapter with a well charged battery unless changed.
struct SimulatedPowerState {
    bool hasBattery = true;
    bool isOnACPower = true;
    bool isCharging = false;
    // Whole percent, 0 to 100; absent when the battery reports none.
    std::optional<int> batteryPercent = 80;
    bool isLowPowerModeOn = false;

    bool operator==(const SimulatedPowerState&) const = default;
};

}  // namespace nimbrel
