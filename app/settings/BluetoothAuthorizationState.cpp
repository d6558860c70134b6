/*
 * Turns the raw Bluetooth authorization number into the enum, and the enum into the coarser
 * permission badge.
 */
#include "app/settings/BluetoothAuthorizationState.h"

namespace nimbrel {

BluetoothAuthorizationState bluetoothAuthorizationFromRaw(std::int64_t raw) {
    switch (raw) {
    case 0:
        return BluetoothAuthorizationState::notDetermined;
    case 2:
        return BluetoothAuthorizationState::denied;
    case 3:
        return BluetoothAuthorizationState::authorized;
    // The raw value 1 comes through here together with unknown ones such as 4 or -1, so an
    // unrecognised number never reads as authorized.
    default:
        break;
    }
    return BluetoothAuthorizationState::restricted;
}

PermissionStatus badgeStatus(BluetoothAuthorizationState state) {
    switch (state) {
    case BluetoothAuthorizationState::notDetermined:
        return PermissionStatus::notDetermined;
    case BluetoothAuthorizationState::authorized:
        return PermissionStatus::authorized;
    case BluetoothAuthorizationState::denied:
    case BluetoothAuthorizationState::restricted:
        break;
    }
    return PermissionStatus::denied;
}

}  // namespace nimbrel
