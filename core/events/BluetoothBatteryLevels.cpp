/*
 * Holds battery levels that are either absent or within 0 to 100. The constructor filters each
 * level, so the queries need no range checks.
 */
#include "core/events/BluetoothBatteryLevels.h"

#include <algorithm>

namespace nimbrel {
namespace {

// An out-of-range level is dropped, not clamped: 101 becomes absent, not 100.
std::optional<int> percentOrAbsent(std::optional<int> level) {
    return level && *level >= 0 && *level <= 100 ? level : std::nullopt;
}

}  // namespace

BluetoothBatteryLevels::BluetoothBatteryLevels(std::optional<int> single, std::optional<int> left,
                                               std::optional<int> right, std::optional<int> caseLevel)
    : single_(percentOrAbsent(single)),
      left_(percentOrAbsent(left)),
      right_(percentOrAbsent(right)),
      case_(percentOrAbsent(caseLevel)) {}

bool BluetoothBatteryLevels::hasAnyValue() const {
    // Tests presence, not value, so a level of 0 counts.
    return single_ || left_ || right_ || case_;
}

std::optional<int> BluetoothBatteryLevels::minimumDevicePercent() const {
    std::optional<int> minimum;
    // The case is left out: left 40, right 35 and case 10 give 35.
    for (const auto& level : {single_, left_, right_}) {
        if (level && (!minimum || *level < *minimum)) {
            minimum = level;
        }
    }
    return minimum;
}

}  // namespace nimbrel
