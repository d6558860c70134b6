#pragma once

#include <cstdint>

#include "app/shell/DiagnosticsReportInput.h"

namespace nimbrel {

// Whether the program may use Bluetooth, as the settings pages show it.
enum class BluetoothAuthorizationState { notDetermined, authorized, denied, restricted };

// The system's raw authorization: 0 not determined, 1 restricted, 2 denied, 3 allowed; any other value
// reads as restricted.
BluetoothAuthorizationState bluetoothAuthorizationFromRaw(std::int64_t raw);
// The permission badge that shows it: restricted shows as denied.
PermissionStatus badgeStatus(BluetoothAuthorizationState state);

}  // namespace nimbrel
