#pragma once

#include "platform/power/PowerReading.h"

namespace nimbrel {

// The power field of the system status: the power source's latest reading, as it is.
using SystemPowerStatus = PowerReading;

}  // namespace nimbrel
