/*
 * Applies the battery threshold, then adds the user's setting and the caller's record of an
 * earlier warning.
 */
#include "core/bluetooth/BluetoothBatteryRules.h"

namespace nimbrel {

bool isLowBattery(const BluetoothBatteryLevels& levels, int thresholdPercent) {
    const std::optional<int> level = levels.minimumDevicePercent();
    // A missing level is never low; a level equal to the threshold is, such as 20 at 20.
    return level && *level <= thresholdPercent;
}

bool shouldWarnLowBattery(const BluetoothBatteryLevels& levels, int thresholdPercent, bool warnOnLowBattery,
                          bool alreadyWarned) {
    return warnOnLowBattery && !alreadyWarned && isLowBattery(levels, thresholdPercent);
}

}  // namespace nimbrel
