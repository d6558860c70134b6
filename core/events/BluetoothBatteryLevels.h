#pragma once

#include <optional>

namespace nimbrel {

// Battery levels of a Bluetooth audio device in percent. Only levels within 0...100 are kept; any
// other given level is stored as absent.
class BluetoothBatteryLevels {
public:
    BluetoothBatteryLevels() = default;
    BluetoothBatteryLevels(std::optional<int> single, std::optional<int> left, std::optional<int> right,
                           std::optional<int> caseLevel);

    // A device with one battery.
    std::optional<int> single() const { return single_; }
    // The left and right earbuds.
    std::optional<int> left() const { return left_; }
    std::optional<int> right() const { return right_; }
    // The charging case.
    std::optional<int> caseLevel() const { return case_; }

    // True when at least one of the four levels is present.
    bool hasAnyValue() const;
    // The smallest present level of the device itself (single, left, right; never the case).
    std::optional<int> minimumDevicePercent() const;

    bool operator==(const BluetoothBatteryLevels&) const = default;

private:
    std::optional<int> single_;
    std::optional<int> left_;
    std::optional<int> right_;
    std::optional<int> case_;
};

}  // namespace nimbrel
