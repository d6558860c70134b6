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
        return {"Denied", SettingsStatusTone::orange};
    case PermissionStatus::unsupported:
        break;
    }
    return {"Unavailable on this desktop", SettingsStatusTone::secondary};
}

PermissionStatus badgeStatus(BluetoothAuthorizationState authorization) {
    switch (authorization) {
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
    switch (status) {
    case PermissionStatus::notDetermined:
        return {.request = true, .requestInFlight = requesting};
    case PermissionStatus::denied:
        return {.openSystemSettings = true};
    case PermissionStatus::authorized:
    case PermissionStatus::unsupported:
        break;
    }
    return {};
}

Actions bluetoothActions(BluetoothAuthorizationState authorization) {
    switch (badgeStatus(authorization)) {
    case PermissionStatus::notDetermined:
        return {.sources = true};
    case PermissionStatus::denied:
        return {.openSystemSettings = true};
    default:
        break;
    }
    return {};
}

Actions automationActions(const SourceSettings& settings) {
    return {.sources = true,
            .openSystemSettings = settings.appleMusicEnabled || settings.spotifyEnabled || settings.thingsEnabled};
}

Actions focusActions(const SourceSettings& settings, CapabilityState focusCapability) {
    const bool refused = focusCapability == CapabilityState::needsPermission ||
                         focusCapability == CapabilityState::failed;
    return {.sources = true, .openSystemSettings = settings.focusEnabled && refused};
}

Actions reachable(Actions actions, bool canOpenSystemSettings) {
    actions.openSystemSettings = actions.openSystemSettings && canOpenSystemSettings;
    return actions;
}

std::string_view focusStatus(const SourceSettings& settings, CapabilityState focusCapability) {
    return settings.focusEnabled ? SourceReadinessPolicy::statusTitle(focusCapability) : "Off";
}

}  // namespace nimbrel::PermissionsPagePresentation
