#pragma once

#include <cmath>
#include <optional>

namespace nimbrel {

// The power state as one reading of the system gives it.
struct PowerReading {
    // The computer has a battery.
    bool hasBattery = false;
    // It runs from the power adapter.
    bool isOnACPower = false;
    bool isCharging = false;
    // The charge in whole percent, 0 to 100; absent when the system reports none.
    std::optional<int> batteryPercent{};
    // The system's power-saving mode (Low Power Mode) is on.
    bool isLowPowerModeOn = false;

    bool operator==(const PowerReading&) const = default;
};

// A charge as the system reports it, made fit for a reading: NaN and infinities are dropped, anything
// else is held within 0...100 and rounded to the nearest whole percent, halves away from zero.
inline std::optional<int> batteryPercentFromReport(double reported) {
    if (!std::isfinite(reported)) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(std::fmax(0.0, std::fmin(100.0, reported))));
}

}  // namespace nimbrel
