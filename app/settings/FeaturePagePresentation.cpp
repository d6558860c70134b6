/*
 * Chooses the sentences, flags and labels that feature pages show, from settings and source states
 * passed in as arguments. The functions keep no state; where several conditions hold at once, the
 * order of the checks decides which one the person reads. Whether the desktop handles an alert
 * itself is asked of SystemTransientPresentationPolicy in one helper, which the three "managed"
 * functions share, and systemIntegrationProfileDetail puts the same question for battery and Focus
 * together. Returned string views point at literals, so they stay valid after the call.
 */
#include "app/settings/FeaturePagePresentation.h"

#include <cmath>

#include "app/shell/DiagnosticsExporterInput.h"
#include "app/sources/SystemSourceSnapshot.h"
#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel::FeaturePagePresentation {

namespace {

// Shared by the calendar source caption and the alert override text, so both say the same while
// safe mode is on.
constexpr std::string_view safeModeSentence =
    "Safe mode is active. Sources are paused until you reopen Nimbrel normally.";
// Used for a denied permission and for a source that reports denial at run time, which should read
// alike.
constexpr std::string_view calendarDeniedSentence = "Calendars unavailable — the calendar store is not running.";

bool suppresses(bool desktopShowsVolumePopup, const SystemIntegrationSettings& integration, HUDKind kind) {
    return SystemTransientPresentationPolicy::suppressedKinds(desktopShowsVolumePopup, integration).contains(kind);
}

}  // namespace

// The fraction is cut off, so 19.9 reads "19 %".
std::string percentLabel(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value))) + " %";
}

// Rounds to the nearest whole number, so a slider value of 14.9999 is stored as 15 and not as 14.
// Halves go away from zero: 12.5 becomes 13.
std::int64_t percentFromSlider(double value) {
    return std::llround(value);
}

bool batteryManaged(bool desktopShowsVolumePopup, const SystemIntegrationSettings& integration) {
    return suppresses(desktopShowsVolumePopup, integration, HUDKind::power);
}

bool focusManaged(bool desktopShowsVolumePopup, const SystemIntegrationSettings& integration) {
    return suppresses(desktopShowsVolumePopup, integration, HUDKind::focus);
}

// Takes no integration settings and passes default ones, so the answer varies only with whether
// the desktop shows a volume popup.
bool soundManaged(bool desktopShowsVolumePopup) {
    return suppresses(desktopShowsVolumePopup, SystemIntegrationSettings{}, HUDKind::volume);
}

// Being managed wins over the stored choice: with powerEnabled true and managed true the header
// still shows off.
bool batteryHeaderShowsOn(bool managed, bool powerEnabled) {
    return !managed && powerEnabled;
}

// One enabled source is enough to count as on; only both switched off gives true.
bool nowPlayingSourceOff(const SourceSettings& sources) {
    return !sources.otherPlayersEnabled && !sources.spotifyEnabled;
}

// Checks run from the widest cause to the narrowest: the saved switch, safe mode, the permission,
// then the source's own state. With the switch off and the permission denied, the caption
// therefore says "Off", since the permission does not matter until the source is wanted.
std::string_view calendarSourceCaption(bool savedEnabled, bool safeMode, PermissionStatus permission,
                                       CalendarHub::SourceState runtimeState) {
    if (!savedEnabled) return "Off — calendar events are not read.";
    if (safeMode) return safeModeSentence;
    switch (permission) {
    case PermissionStatus::notDetermined:
        return "Needs permission";
    case PermissionStatus::denied:
        return calendarDeniedSentence;
    case PermissionStatus::unsupported:
        return "Unavailable on this desktop";
    // Permission alone does not settle the caption; an authorized calendar goes on to what the
    // source reports.
    case PermissionStatus::authorized:
        break;
    }
    switch (runtimeState) {
    // The saved switch is known to be on here, so a source that still reports disabled reads as
    // collecting, not as off.
    case CalendarHub::SourceState::disabled:
    case CalendarHub::SourceState::loading:
        return "Collecting…";
    case CalendarHub::SourceState::needsPermission:
        return "Needs permission";
    case CalendarHub::SourceState::denied:
        return calendarDeniedSentence;
    case CalendarHub::SourceState::unreadable:
        return "Calendar could not be read";
    case CalendarHub::SourceState::active:
    // A calendar that was read but holds no events is working normally, so it shares the caption
    // of an active one.
    case CalendarHub::SourceState::empty:
        break;
    }
    return "Allowed";
}

// Derives four independent flags. With the source and alerts on, no safe mode and a denied
// permission, only the permission flag is true. Turning on safe mode clears that flag and sets
// alertOverride instead, because a permission would not help while sources are paused. Live event
// alerts need all four conditions together.
CalendarPageSections calendarPageSections(const SettingsSchema& document, bool safeMode, PermissionStatus calendars) {
    const bool enabled = document.sources.calendarEnabled;
    const bool alerts = document.notifications.systemIntegration.calendarAlerts;
    const bool authorized = calendars == PermissionStatus::authorized;
    return {.offRow = !enabled,
            .permission = enabled && !safeMode && !authorized,
            .alertOverride = !alerts || safeMode,
            .eventAlertsLive = !safeMode && authorized && alerts && enabled};
}

// Safe mode comes first because it also overrides alerts that are switched on.
std::string_view calendarAlertOverrideText(bool safeMode) {
    return safeMode ? safeModeSentence
                    : "Calendar alerts are off in Desktop integration. Event sound and lead time are saved but "
                      "inactive; your agenda and hourly chime stay available.";
}

// Access is requested only while the question is still open; denied, unsupported and authorized
// all give false.
bool calendarTurnOnRequestsAccess(PermissionStatus status) {
    return status == PermissionStatus::notDetermined;
}

// Gives nothing when Focus is off or its source is in a phase that needs no action. A failed read
// leads to the sources tab and a missing permission to the permissions tab.
std::optional<FocusGuidance> focusGuidance(bool focusEnabled, SystemSourcePhase phase, bool identifiesProfile) {
    if (!focusEnabled) return std::nullopt;
    if (phase == SystemSourcePhase::failed) {
        return FocusGuidance{"Focus status is unavailable",
                             "Focus could not be read. Review the source status before changing permissions.",
                             SettingsTab::sources};
    }
    if (phase != SystemSourcePhase::needsPermission) return std::nullopt;
    // The missing access differs by desktop: where profiles can be identified it is the Focus
    // store that cannot be read, otherwise it is the status permission, which never names a
    // profile.
    if (identifiesProfile) {
        return FocusGuidance{"Focus store unreadable",
                             "Nimbrel reads Focus changes from the Focus store on this computer, which cannot be read "
                             "now. It never changes your Focus or sends profile names to a server.",
                             SettingsTab::permissions};
    }
    return FocusGuidance{
        "Focus Status access is needed",
        "This computer offers only the Focus Status permission, not read access to the Focus store. It "
        "reports only whether Focus is active, not the profile name.",
        SettingsTab::permissions};
}

// Without a profile name the cue cannot be limited to sleep, so the title promises no more than
// Focus turning on. focusSoundCaption splits on the same flag and must agree with it.
std::string_view focusSoundTitle(bool identifiesProfile) {
    return identifiesProfile ? "Play sound on sleep focus" : "Play sound when Focus turns on";
}

std::string_view focusSoundCaption(bool identifiesProfile) {
    return identifiesProfile
               ? "Plays once when the Sleep Focus turns on."
               : "The desktop tells apps only whether a Focus is on, never which one, so the cue plays for "
                 "whichever Focus takes over.";
}

std::string_view systemIntegrationProfileDetail(const SystemIntegrationSettings& settings,
                                                bool desktopShowsVolumePopup) {
    // Without a desktop popup the suppressed kinds are not looked at, whatever the integration
    // settings say.
    if (!desktopShowsVolumePopup) {
        return "This desktop shows no volume popup of its own. Island alerts follow your existing source settings.";
    }
    const auto kinds = SystemTransientPresentationPolicy::suppressedKinds(desktopShowsVolumePopup, settings);
    // This sentence speaks of battery and Focus together, so both kinds must be suppressed for it
    // to apply.
    if (kinds.contains(HUDKind::power) && kinds.contains(HUDKind::focus)) {
        return "Volume, battery and Focus overlays are left to the desktop. Live status and controls stay on the "
               "System "
               "page.";
    }
    return "Volume stays native. Battery and Focus island alerts follow your existing source settings.";
}

// Any destination other than the island gets the text about desktop notifications.
std::string_view systemIntegrationTimerDetail(TimerAlertDestination destination) {
    if (destination == TimerAlertDestination::island) {
        return "Timer completion stays on the island without sound. Expanded timer controls remain available.";
    }
    return "Requests one desktop timer notification. The desktop controls its delivery; if the request fails or access "
           "is "
           "unavailable, Nimbrel uses a silent fallback when the island is enabled.";
}

}  // namespace nimbrel::FeaturePagePresentation
