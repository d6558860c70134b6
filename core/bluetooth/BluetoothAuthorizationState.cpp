/*
 * Maps the client's raw access number to a state and the state to its log text. The two switches
 * are independent, and both end in restricted when no other case applies.
 */
#include "core/bluetooth/BluetoothAuthorizationState.h"

namespace nimbrel {

BluetoothAuthorizationState authorizationState(std::int64_t raw) {
    switch (raw) {
    case BluetoothAccessRaw::notDetermined:
        return BluetoothAuthorizationState::notDetermined;
    case BluetoothAccessRaw::denied:
        return BluetoothAuthorizationState::denied;
    case BluetoothAccessRaw::allowedAlways:
        return BluetoothAuthorizationState::authorized;
    // Raw value 1 has no case of its own and lands here together with unknown values such as 7 or
    // -1.
    default:
        return BluetoothAuthorizationState::restricted;
    }
}

std::string_view authorizationText(BluetoothAuthorizationState state) {
    switch (state) {
    case BluetoothAuthorizationState::notDetermined:
        return "notDetermined";
    case BluetoothAuthorizationState::authorized:
        return "authorized";
    case BluetoothAuthorizationState::denied:
        return "denied";
    case BluetoothAuthorizationState::restricted:
        break;
    }
    return "restricted";
}

}  // namespace nimbrel
