#pragma once

#include <optional>
#include <string_view>

#include "app/settings/SettingsText.h"
#include "app/shell/DiagnosticsExporterInput.h"
#include "core/bluetooth/BluetoothAuthorizationState.h"
#include "core/events/CapabilityState.h"
#include "core/settings/SourceSettings.h"

namespace nimbrel {

// The decisions of the permissions and privacy page, apart from its widgets.
namespace PermissionsPagePresentation {

struct Badge {
    std::string_view text;
    SettingsStatusTone tone;
    bool operator==(const Badge&) const = default;
};

// The buttons of a row's action line, in this order when several are present.
struct Actions {
    // "Allow …", disabled with a small progress indicator after it while the request runs.
    bool request = false;
    bool requestInFlight = false;
    bool sources = false;
    bool openSystemSettings = false;
    bool operator==(const Actions&) const = default;
};

Badge badge(PermissionStatus status);
// The badge that shows the Bluetooth authorization: restricted, and none (no Bluetooth service runs), show
// as denied.
PermissionStatus badgeStatus(std::optional<BluetoothAuthorizationState> authorization);
// Notifications and calendars: ask while not determined. Refused means that their service does not
// answer (it is not running, or the bus refuses it), which nothing in the desktop's settings changes.
Actions requestableActions(PermissionStatus status, bool requesting);
// Bluetooth is asked for by switching its source on: the sources page until determined. A refusal is
// the system bus's policy, not a setting of the desktop.
Actions bluetoothActions(std::optional<BluetoothAuthorizationState> authorization);
Actions focusActions(const SourceSettings& settings, CapabilityState focusCapability);
// The actions a desktop can carry out: none leads to its settings where it has no settings application.
Actions reachable(Actions actions, bool canOpenSystemSettings);
// "Off" while the Focus source is off, else the readiness title of its capability.
std::string_view focusStatus(const SourceSettings& settings, CapabilityState focusCapability);

}  // namespace PermissionsPagePresentation

}  // namespace nimbrel
