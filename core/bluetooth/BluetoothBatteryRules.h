#pragma once

#include "core/events/BluetoothBatteryLevels.h"

namespace nimbrel {

// A device is low when its lowest level of the device itself (never the case) is present and at most the
// threshold.
bool isLowBattery(const BluetoothBatteryLevels& levels, int thresholdPercent);

// Whether a pass of the battery watch warns about a device: warnings on, not yet warned in this
// connection, and low.
bool shouldWarnLowBattery(const BluetoothBatteryLevels& levels, int thresholdPercent, bool warnOnLowBattery,
                          bool alreadyWarned);

}  // namespace nimbrel
