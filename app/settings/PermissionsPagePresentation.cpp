/*
 * Turns permission states and settings into what a row shows: a badge text with its tone, and the
 * set of buttons. The functions keep no state, so equal inputs give equal rows. Bluetooth
 * authorization is first reduced to a permission status, from which both its badge and its buttons
 * follow, while a last filter takes away what the desktop cannot do.
 */
#include "app/settings/PermissionsPagePresentation.h"

#include "app/settings/SourceReadinessPolicy.h"

namespace nimbrel::PermissionsPagePresentation {

Badge badge(PermissionStatus status) {
    switch (status) {
    case PermissionStatus::notDetermined:
        return {"Not requested", SettingsStatusTone::secondary};
    case PermissionStatus::authorized:
        return {"Allowed", SettingsStatusTone::green};
    case PermissionStatus::denied:
        return {"Unavailable", SettingsStatusTone::orange};
    case PermissionStatus::unsupported:
        break;
    }
    return {"Unavailable on this desktop", SettingsStatusTone::secondary};
}

PermissionStatus badgeStatus(std::optional<BluetoothAuthorizationState> authorization) {
    if (!authorization) {
        return PermissionStatus::denied;
    }
    switch (*authorization) {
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

Actions requestableActions(PermissionStatus status, bool requesting) {
    // A request counts as in flight only while the status is undetermined: authorized with
    // requesting still true gives neither button nor progress.
    return {.request = status == PermissionStatus::notDetermined,
            .requestInFlight = status == PermissionStatus::notDetermined && requesting};
}

Actions bluetoothActions(std::optional<BluetoothAuthorizationState> authorization) {
    return {.sources = badgeStatus(authorization) == PermissionStatus::notDetermined};
}

Actions focusActions(const SourceSettings& settings, CapabilityState focusCapability) {
    // A failed capability counts as refused too. With the source switched off, even
    // needsPermission leaves just the sources button.
    const bool refused = focusCapability == CapabilityState::needsPermission ||
                         focusCapability == CapabilityState::failed;
    return {.sources = true, .openSystemSettings = settings.focusEnabled && refused};
}

Actions reachable(Actions actions, bool canOpenSystemSettings) {
    // This can only take the button away, never add it.
    actions.openSystemSettings = actions.openSystemSettings && canOpenSystemSettings;
    return actions;
}

std::string_view focusStatus(const SourceSettings& settings, CapabilityState focusCapability) {
    return settings.focusEnabled ? SourceReadinessPolicy::statusTitle(focusCapability) : "Off";
}

}  // namespace nimbrel::PermissionsPagePresentation
