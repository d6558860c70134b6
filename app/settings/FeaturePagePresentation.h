#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/calendar/CalendarHub.h"
#include "core/settings/SettingsSchema.h"
#include "core/settings/SettingsTab.h"

namespace nimbrel {

enum class PermissionStatus;
enum class SystemSourcePhase;

// What the feature pages of the settings window decide, apart from their widgets: captions, which
// notes and sections show, and whether a page's controls are left to the system ("managed"). Texts are
// the English keys of the string table; the pages look them up. Pure; any thread.
namespace FeaturePagePresentation {

// The format of every "Duration" slider's value: one decimal, a space and "s".
inline constexpr std::string_view durationFormat = "%.1f s";
// The value's whole part (towards zero), a space and a percent sign: "20 %". Not localized.
std::string percentLabel(double value);
// A threshold slider's value as the stored whole percent: the nearest integer, halves away from zero.
std::int64_t percentFromSlider(double value);

// Whether a page's alert kind is left to the desktop, as it shows its own volume popup or not, with this
// alert profile. Battery and Focus follow the profile; the volume glance only the desktop.
bool batteryManaged(bool desktopShowsVolumePopup, const SystemIntegrationSettings& integration);
bool focusManaged(bool desktopShowsVolumePopup, const SystemIntegrationSettings& integration);
bool soundManaged(bool desktopShowsVolumePopup);
// The Battery header switch: off while the page is managed, the stored switch otherwise.
bool batteryHeaderShowsOn(bool managed, bool powerEnabled);

// The Now Playing page's off row: while no player is switched on.
bool nowPlayingSourceOff(const SourceSettings& sources);

// The Calendar page.
// The one-line status of the calendar source, first matching rule.
std::string_view calendarSourceCaption(bool savedEnabled, bool safeMode, PermissionStatus permission,
                                       CalendarHub::SourceState runtimeState);
struct CalendarPageSections {
    bool offRow = false;
    bool permission = false;
    bool alertOverride = false;
    // The event-sound toggle and the lead-time picker are enabled only while event alerts are live.
    bool eventAlertsLive = false;
};
CalendarPageSections calendarPageSections(const SettingsSchema& document, bool safeMode, PermissionStatus calendars);
std::string_view calendarAlertOverrideText(bool safeMode);
// "Turn On" and "Allow calendar…" ask for access only while it was never asked for. Refused access means
// that the calendar store does not answer: nothing in the desktop's settings brings it back.
bool calendarTurnOnRequestsAccess(PermissionStatus status);

// The Focus page's permission guidance: shown while the source is on and cannot read Focus.
struct FocusGuidance {
    std::string_view title;
    std::string_view detail;
    // Where "Review permissions" leads.
    SettingsTab reviewTab;
};
std::optional<FocusGuidance> focusGuidance(bool focusEnabled, SystemSourcePhase phase, bool identifiesProfile);
std::string_view focusSoundTitle(bool identifiesProfile);
std::string_view focusSoundCaption(bool identifiesProfile);

// The system-integration sections of the General pane.
std::string_view systemIntegrationProfileDetail(const SystemIntegrationSettings& settings,
                                                bool desktopShowsVolumePopup);
std::string_view systemIntegrationTimerDetail(TimerAlertDestination destination);

}  // namespace FeaturePagePresentation
}  // namespace nimbrel
