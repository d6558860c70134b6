/*
 * Decides what the sources page says and shows, as plain functions from settings, safe mode and
 * reported states to texts, tones and flags. Most of them test in a fixed order, with the saved
 * switch or safe mode ahead of anything a source reports, so a stale record cannot override the
 * person's choice. The Bluetooth line takes two steps: bluetoothStatus reduces all inputs to one
 * status, and caption and tone each translate that status. No state is kept, so a caller asks
 * again whenever an input changes.
 */
#include "app/settings/SourcesPagePresentation.h"

#include <algorithm>

#include "app/settings/SourceActivityStatusPresentation.h"
#include "app/shell/DiagnosticsExporterInput.h"
#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel::SourcesPagePresentation {

namespace {

// The result points into the caller's span and is valid only as long as that data; it is null when
// the source has no record.
const SourceCapabilities* firstRecord(const SourceID& id, std::span<const SourceCapabilities> capabilities) {
    const auto record = std::find_if(capabilities.begin(), capabilities.end(),
                                     [&](const SourceCapabilities& entry) { return entry.sourceID == id; });
    return record == capabilities.end() ? nullptr : &*record;
}

}  // namespace

std::string_view capabilityText(CapabilityState state) {
    switch (state) {
    case CapabilityState::active:
        return "Active";
    case CapabilityState::disabled:
        return "Off";
    case CapabilityState::unsupported:
        return "Unavailable";
    case CapabilityState::needsPermission:
        return "Needs permission";
    case CapabilityState::notImplemented:
        return "Not implemented";
    case CapabilityState::failed:
        break;
    }
    // The failed state shares this return with any value outside the enumerators, so the function
    // yields a text on each path.
    return "Failed to start";
}

SettingsStatusLabel readinessLabel(bool safeMode, bool capabilitiesEmpty, int sourcesNeedingAttention) {
    using Tone = SettingsStatusTone;
    if (safeMode) return {SettingsText::key(safeModeSentence), "pause.circle", Tone::secondary};
    // An empty snapshot is tested before the count, because sources without records count as
    // needing attention. Otherwise the page would open with a warning before the first answer
    // arrived.
    if (capabilitiesEmpty) return {SettingsText::key("Collecting…"), "hourglass", Tone::secondary};
    if (sourcesNeedingAttention < 1) {
        return {SettingsText::key("Sources report no permission or startup errors."), "checkmark.circle.fill",
                Tone::green};
    }
    return {SettingsText::format("%d sources need attention", sourcesNeedingAttention), "exclamationmark.triangle.fill",
            Tone::orange};
}

bool sourceAlertIsManagedBySystem(const SourceID& id, bool desktopShowsVolumePopup,
                                  const SystemIntegrationSettings& integration) {
    // Only sound and battery have an alert kind to look up. The initial value stands for battery,
    // volume replaces it, and other ids leave with false before the policy is asked.
    HUDKind kind = HUDKind::power;
    if (id == SourceID::volume()) {
        kind = HUDKind::volume;
    } else if (id != SourceID::power()) {
        return false;
    }
    return SystemTransientPresentationPolicy::suppressedKinds(desktopShowsVolumePopup, integration).contains(kind);
}

SettingsText sourceCaption(const SourceID& id, bool savedEnabled, bool safeMode,
                           std::span<const SourceCapabilities> capabilities) {
    // A source saved on that reports itself switched off has not been started yet: it reads as
    // collecting until the coordinator has started it, never "Off" under its switch.
    std::optional<SettingsText> runtimeStatus;
    const auto* record = firstRecord(id, capabilities);
    // Leaves the runtime status empty for a source that is saved on but reports disabled, which
    // makes the caption fall back to "Collecting…". A source saved on that reports failed passes
    // "Failed to start", and one saved off that reports disabled passes "Off".
    if (record && !(savedEnabled && record->state == CapabilityState::disabled)) {
        runtimeStatus = SettingsText::key(capabilityText(record->state));
    }
    const bool livePersists = id == SourceID::power() || id == SourceID::volume() || id == SourceID::connectivity();
    return SourceActivityStatusPresentation::caption(savedEnabled, safeMode, runtimeStatus, livePersists);
}

MediaPlayerRowPresentation mediaPlayerRow(bool savedEnabled, bool safeMode,
                                          const std::optional<std::string>& providerStatus,
                                          MediaPlayerPresence presence) {
    // Off is tested before safe mode, so a player switched off reads "Off" in safe mode too. The
    // start note comes along in both cases, since it depends on the player's presence and not on
    // the switch.
    if (!savedEnabled) return {SettingsText::key("Off"), playerStartNote(presence)};
    if (safeMode) return {SettingsText::key(safeModeSentence), playerStartNote(presence)};
    // Either gap is enough to hold the row back: a status text with an unread presence still reads
    // as collecting, so the caption and the note appear together.
    if (!providerStatus || presence == MediaPlayerPresence::unread) {
        return {SettingsText::key("Collecting…"), std::nullopt};
    }
    return {SettingsText::verbatim(*providerStatus), playerStartNote(presence)};
}

// Three presences need no explanation and give none. The unknown presence leaves the switch with
// notRunning and shares its text.
std::optional<std::string_view> playerStartNote(MediaPlayerPresence presence) {
    switch (presence) {
    case MediaPlayerPresence::running:
    case MediaPlayerPresence::startable:
    case MediaPlayerPresence::unread:
        return std::nullopt;
    case MediaPlayerPresence::notInstalled:
        return "Not installed, so the Now page's button has no player to start and opens this page.";
    case MediaPlayerPresence::notRunning:
    case MediaPlayerPresence::unknown:
        break;
    }
    return "Not running, and Nimbrel knows no way to start it, so the Now page's button opens this page. Start "
           "the player yourself.";
}

std::string_view focusCaption(bool storeUsable) {
    if (storeUsable) {
        return "Nimbrel reads Focus changes from the Focus store on this computer. It never changes your Focus or "
               "sends profile names to a server.";
    }
    return "Mirrors whether Focus is active on the island and the System page. Nimbrel reads the desktop's public "
           "do-not-disturb state, never changes your Focus, and never reads the profile name.";
}

CalendarSectionPresentation calendarSection(const SettingsSchema& document, bool safeMode,
                                            PermissionStatus permission) {
    const bool on = document.sources.calendarEnabled;
    const bool alerts = document.notifications.systemIntegration.calendarAlerts;
    const bool choices = on && permission == PermissionStatus::authorized;
    // With the source on, access granted and alerts on, the result is no override note, recovery,
    // choices and an enabled lead time. Safe mode turns that into the note, no recovery, the
    // choices still shown and the lead time disabled. With the source off all four flags are
    // false.
    return {.alertOverride = on && (!alerts || safeMode),
            .recovery = on && !safeMode,
            .choices = choices,
            .leadTimeEnabled = choices && alerts && !safeMode};
}

BluetoothSourceStatusPresentation bluetoothStatus(bool savedEnabled, bool safeMode,
                                                  BluetoothAuthorizationState authorization,
                                                  std::span<const SourceCapabilities> capabilities) {
    using Status = BluetoothSourceStatusPresentation;
    if (!savedEnabled) return Status::off;
    if (safeMode) return Status::safeMode;
    // The authorization is weighed before the record, so refused or unanswered access decides the
    // status even if an older record says active. Only an authorized source reaches the lookup
    // below, where a missing record and a disabled one both read as collecting.
    switch (authorization) {
    case BluetoothAuthorizationState::denied:
    case BluetoothAuthorizationState::restricted:
        return Status::denied;
    case BluetoothAuthorizationState::notDetermined:
        return Status::waitingForPermission;
    case BluetoothAuthorizationState::authorized:
        break;
    }
    const auto* record = firstRecord(SourceID::bluetoothAudio(), capabilities);
    if (!record) return Status::collecting;
    switch (record->state) {
    case CapabilityState::active:
        return Status::active;
    case CapabilityState::disabled:
        return Status::collecting;
    case CapabilityState::unsupported:
    case CapabilityState::notImplemented:
        return Status::unavailable;
    case CapabilityState::needsPermission:
        return Status::needsPermission;
    case CapabilityState::failed:
        break;
    }
    // A failed monitor is reported as limited, whose caption speaks of retrying, and not as
    // unavailable.
    return Status::limited;
}

std::string_view caption(BluetoothSourceStatusPresentation status) {
    using Status = BluetoothSourceStatusPresentation;
    switch (status) {
    case Status::off:
        return "Off — Bluetooth is not accessed.";
    case Status::safeMode:
        return safeModeSentence;
    case Status::waitingForPermission:
        return "Waiting for Bluetooth permission from the desktop.";
    case Status::denied:
        return "Bluetooth access is refused by the system bus's policy.";
    case Status::collecting:
        return "Collecting…";
    case Status::active:
        return "Active — watching audio-device connections locally.";
    case Status::limited:
        return "Connection monitoring is limited — Nimbrel is retrying.";
    case Status::unavailable:
        return "Bluetooth is unavailable: BlueZ is not running, or no adapter is present.";
    case Status::needsPermission:
        break;
    }
    return "Needs permission";
}

SettingsStatusTone tone(BluetoothSourceStatusPresentation status) {
    using Status = BluetoothSourceStatusPresentation;
    switch (status) {
    case Status::active:
        return SettingsStatusTone::green;
    case Status::denied:
    case Status::limited:
    case Status::needsPermission:
        return SettingsStatusTone::orange;
    // The default covers off, safe mode, waiting for permission, collecting and unavailable.
    // Missing Bluetooth is thus shown in the neutral tone, while denied, limited and missing
    // permission are orange.
    default:
        break;
    }
    return SettingsStatusTone::secondary;
}

}  // namespace nimbrel::SourcesPagePresentation
