/*
 * Pins down the free functions that decide what the feature settings pages say and which of their
 * controls are managed, without building a widget. The tests hand plain values (a popup flag, an
 * alert profile, a permission, a source state) straight to each function and compare the returned
 * text or flags. The larger tests walk a table of cases, where a row often differs from its
 * neighbour in one input, so that a failure points at the rule that input drives. No state is
 * shared between tests.
 */
#include <gtest/gtest.h>

#include "app/settings/FeaturePagePresentation.h"
#include "app/shell/DiagnosticsExporterInput.h"
#include "app/sources/SystemSourceSnapshot.h"

namespace nimbrel {
namespace {

namespace Feature = FeaturePagePresentation;
using SourceState = CalendarHub::SourceState;

// Sets the two fields these tests vary and leaves the rest at their defaults, so a change of
// default elsewhere in the struct reaches each profile built here.
SystemIntegrationSettings integrationProfile(SystemAlertIntegrationMode mode, bool calendarAlerts = true) {
    SystemIntegrationSettings settings;
    settings.mode = mode;
    settings.calendarAlerts = calendarAlerts;
    return settings;
}

TEST(FeaturePagePresentationTest, PercentLabelTruncatesAndTheSliderRoundsHalvesAwayFromZero) {
    EXPECT_EQ(Feature::percentLabel(20), "20 %");
    EXPECT_EQ(Feature::percentLabel(20.9), "20 %");
    EXPECT_EQ(Feature::percentLabel(-4.5), "-4 %");
    EXPECT_EQ(Feature::percentFromSlider(12.5), 13);
    EXPECT_EQ(Feature::percentFromSlider(12.4), 12);
    EXPECT_EQ(Feature::percentFromSlider(-12.5), -13);
}

// Battery and Focus count as managed when the desktop has its own popup and the profile is
// complementary. Sound takes no profile at all, so in the last row (popup, custom) it is the one
// still managed.
TEST(FeaturePagePresentationTest, ManagedStatesFollowTheDesktopsPopupAndOnlyBatteryAndFocusTheProfile) {
    const struct {
        bool popup;
        SystemAlertIntegrationMode mode;
        bool battery, focus, sound;
    } cases[] = {
        {false, SystemAlertIntegrationMode::complementary, false, false, false},
        {false, SystemAlertIntegrationMode::custom, false, false, false},
        {true, SystemAlertIntegrationMode::complementary, true, true, true},
        {true, SystemAlertIntegrationMode::custom, false, false, true},
    };
    for (const auto& c : cases) {
        // The trace prints just the popup flag, so two rows share each trace; the failing
        // expression has to tell the modes apart.
        SCOPED_TRACE(c.popup);
        EXPECT_EQ(Feature::batteryManaged(c.popup, integrationProfile(c.mode)), c.battery);
        EXPECT_EQ(Feature::focusManaged(c.popup, integrationProfile(c.mode)), c.focus);
        EXPECT_EQ(Feature::soundManaged(c.popup), c.sound);
    }
    // A managed page shows its header as off even though the source is on; an unmanaged one shows
    // the source's own state.
    EXPECT_FALSE(Feature::batteryHeaderShowsOn(true, true));
    EXPECT_TRUE(Feature::batteryHeaderShowsOn(false, true));
    EXPECT_FALSE(Feature::batteryHeaderShowsOn(false, false));
}

// The rows are built so that several rules could apply and the earlier one has to win. Row one is
// off and in safe mode, and reads as off; row two is in safe mode and denied, and reads as safe
// mode. Next comes a permission other than authorized, which wins over an active source. The
// source state decides the caption once the permission is authorized, and there an empty calendar
// still reads "Allowed".
TEST(FeaturePagePresentationTest, CalendarCaptionTakesTheFirstMatchingRule) {
    const std::string_view denied = "Calendars unavailable — the calendar store is not running.";
    const struct {
        bool enabled, safeMode;
        PermissionStatus permission;
        SourceState state;
        std::string_view caption;
    } cases[] = {
        {false, true, PermissionStatus::authorized, SourceState::active, "Off — calendar events are not read."},
        {true, true, PermissionStatus::denied, SourceState::active,
         "Safe mode is active. Sources are paused until you reopen Nimbrel normally."},
        {true, false, PermissionStatus::notDetermined, SourceState::active, "Needs permission"},
        {true, false, PermissionStatus::denied, SourceState::active, denied},
        {true, false, PermissionStatus::unsupported, SourceState::active, "Unavailable on this desktop"},
        {true, false, PermissionStatus::authorized, SourceState::disabled, "Collecting…"},
        {true, false, PermissionStatus::authorized, SourceState::loading, "Collecting…"},
        {true, false, PermissionStatus::authorized, SourceState::needsPermission, "Needs permission"},
        {true, false, PermissionStatus::authorized, SourceState::denied, denied},
        {true, false, PermissionStatus::authorized, SourceState::active, "Allowed"},
        {true, false, PermissionStatus::authorized, SourceState::empty, "Allowed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Feature::calendarSourceCaption(c.enabled, c.safeMode, c.permission, c.state), c.caption);
    }
}

// Each row expects exactly one of the four flags. Safe mode beats a denied permission: the fifth
// row shows the override and no permission section, because granting access would not start a
// paused source. The last row reaches the same override through the profile's calendar alerts
// being off.
TEST(FeaturePagePresentationTest, CalendarSectionsAndLiveAlerts) {
    const struct {
        bool enabled, alerts, safeMode;
        PermissionStatus permission;
        bool offRow, permissionSection, override, live;
    } cases[] = {
        {false, true, false, PermissionStatus::authorized, true, false, false, false},
        {true, true, false, PermissionStatus::authorized, false, false, false, true},
        {true, true, false, PermissionStatus::notDetermined, false, true, false, false},
        {true, true, false, PermissionStatus::denied, false, true, false, false},
        {true, true, true, PermissionStatus::denied, false, false, true, false},
        {true, false, false, PermissionStatus::authorized, false, false, true, false},
    };
    for (const auto& c : cases) {
        // A fresh document for each row keeps a switch set by one case out of the next.
        SettingsSchema document;
        document.sources.calendarEnabled = c.enabled;
        document.notifications.systemIntegration.calendarAlerts = c.alerts;
        const auto sections = Feature::calendarPageSections(document, c.safeMode, c.permission);
        EXPECT_EQ(sections.offRow, c.offRow);
        EXPECT_EQ(sections.permission, c.permissionSection);
        EXPECT_EQ(sections.alertOverride, c.override);
        EXPECT_EQ(sections.eventAlertsLive, c.live);
    }
    // Access is requested while the person has not yet answered; each decided status, granted ones
    // included, must not trigger a request.
    EXPECT_TRUE(Feature::calendarTurnOnRequestsAccess(PermissionStatus::notDetermined));
    for (const PermissionStatus decided :
         {PermissionStatus::denied, PermissionStatus::unsupported, PermissionStatus::authorized}) {
        EXPECT_FALSE(Feature::calendarTurnOnRequestsAccess(decided)) << static_cast<int>(decided);
    }
}

TEST(FeaturePagePresentationTest, FocusGuidanceShowsOnlyWhileTheSourceIsOnAndCannotRead) {
    using Phase = SystemSourcePhase;
    // None of these phases calls for guidance even with the source on, so a page that is still
    // loading does not flash a warning.
    for (const Phase phase : {Phase::disabled, Phase::loading, Phase::ready, Phase::empty, Phase::unavailable}) {
        EXPECT_FALSE(Feature::focusGuidance(true, phase, true));
    }
    // Failed would give guidance if the source were on; here the first argument, the source
    // switch, suppresses it.
    EXPECT_FALSE(Feature::focusGuidance(false, Phase::failed, false));
    // The profile flag changes the title for a missing permission but not for a failure, and the
    // phase alone picks the tab: failed leads to sources, needsPermission to permissions.
    const struct {
        Phase phase;
        bool profile;
        std::string_view title;
        SettingsTab review;
    } cases[] = {
        {Phase::failed, true, "Focus status is unavailable", SettingsTab::sources},
        {Phase::failed, false, "Focus status is unavailable", SettingsTab::sources},
        {Phase::needsPermission, true, "Focus store unreadable", SettingsTab::permissions},
        {Phase::needsPermission, false, "Focus Status access is needed", SettingsTab::permissions},
    };
    for (const auto& c : cases) {
        const auto guidance = Feature::focusGuidance(true, c.phase, c.profile);
        // An assertion that ends the test is needed here, since the next lines dereference the
        // optional.
        ASSERT_TRUE(guidance);
        EXPECT_EQ(guidance->title, c.title);
        EXPECT_EQ(guidance->reviewTab, c.review);
    }
    EXPECT_EQ(Feature::focusSoundTitle(true), "Play sound on sleep focus");
    EXPECT_EQ(Feature::focusSoundTitle(false), "Play sound when Focus turns on");
}

// Without a popup both modes give the same text. The last two rows differ just in calendarAlerts
// and expect the same text, which shows that the activity switch plays no part in the wording.
TEST(FeaturePagePresentationTest, ProfileDetailAsksThePolicyAndIgnoresTheActivitySwitches) {
    const std::string_view classic =
        "This desktop shows no volume popup of its own. Island alerts follow your existing source settings.";
    const std::string_view leftToSystem =
        "Volume, battery and Focus overlays are left to the desktop. Live status and controls stay on the System page.";
    const std::string_view native =
        "Volume stays native. Battery and Focus island alerts follow your existing source settings.";
    const struct {
        bool popup;
        SystemAlertIntegrationMode mode;
        bool calendarAlerts;
        std::string_view detail;
    } cases[] = {
        {false, SystemAlertIntegrationMode::complementary, true, classic},
        {false, SystemAlertIntegrationMode::custom, false, classic},
        {true, SystemAlertIntegrationMode::complementary, true, leftToSystem},
        {true, SystemAlertIntegrationMode::custom, true, native},
        {true, SystemAlertIntegrationMode::custom, false, native},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Feature::systemIntegrationProfileDetail(integrationProfile(c.mode, c.calendarAlerts), c.popup),
                  c.detail);
    }
    // The two destinations must read differently, but just the opening words of the island text
    // are fixed, so the rest can be reworded freely.
    EXPECT_NE(Feature::systemIntegrationTimerDetail(TimerAlertDestination::island),
              Feature::systemIntegrationTimerDetail(TimerAlertDestination::system));
    EXPECT_TRUE(
        Feature::systemIntegrationTimerDetail(TimerAlertDestination::island).starts_with("Timer completion stays"));
}

}  // namespace
}  // namespace nimbrel
