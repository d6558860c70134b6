#pragma once

#include <cstdint>
#include <string_view>

namespace nimbrel {

// Whether the program may use Bluetooth. Linux has no per-program Bluetooth permission: what stands for
// it is whether the system bus lets the program read the Bluetooth service. The Bluetooth client reports
// that as a raw value, mapped here.
enum class BluetoothAuthorizationState {
    notDetermined,
    authorized,
    denied,
    restricted,
};

// The raw values of the Bluetooth client's access report.
namespace BluetoothAccessRaw {
// Not asked yet (the first answer of the service is outstanding).
inline constexpr std::int64_t notDetermined = 0;
// The bus's policy forbids something short of a plain refusal.
inline constexpr std::int64_t restricted = 1;
// The bus refused access to the service.
inline constexpr std::int64_t denied = 2;
// The service answered.
inline constexpr std::int64_t allowedAlways = 3;
}  // namespace BluetoothAccessRaw

// Every value other than the four above is restricted.
BluetoothAuthorizationState authorizationState(std::int64_t raw);

// The case name, for the log.
std::string_view authorizationText(BluetoothAuthorizationState state);

}  // namespace nimbrel
