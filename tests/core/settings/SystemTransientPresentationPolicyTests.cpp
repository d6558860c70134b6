/*
 * Checks the rules that decide when the program withholds its own alerts because the desktop
 * already shows them or the user turned them off. The desktop's name or a simulated system version
 * tells whether a volume popup exists; that flag and the integration settings give the suppressed
 * kinds, which in turn limit the automatic cues.
 */
#include <unordered_set>

#include <gtest/gtest.h>

#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel {
namespace {

using Kinds = std::unordered_set<HUDKind>;
using Mode = SystemAlertIntegrationMode;

// Headphone alerts default to on, since only the headphone test varies them.
SystemIntegrationSettings integration(Mode mode, bool calendarAlerts, bool headphoneAlerts = true) {
    SystemIntegrationSettings settings;
    settings.mode = mode;
    settings.calendarAlerts = calendarAlerts;
    settings.headphoneConnectionAlerts = headphoneAlerts;
    return settings;
}

// Without a popup of the desktop's own, the mode has no effect. With one, complementary mode gives
// up volume, power and focus, while custom mode gives up volume alone. Turning calendar alerts off
// adds calendar in each of these situations.
TEST(SystemTransientPresentationPolicy, SuppressedKindsFollowTheDesktopsPopupModeAndCalendarAlerts) {
    const struct {
        bool popup;
        Mode mode;
        bool calendarAlerts;
        Kinds expected;
    } cases[] = {
        {false, Mode::complementary, true, {}},
        {false, Mode::custom, true, {}},
        {false, Mode::custom, false, {HUDKind::calendar}},
        {true, Mode::complementary, true, {HUDKind::volume, HUDKind::power, HUDKind::focus}},
        {true, Mode::complementary, false, {HUDKind::volume, HUDKind::power, HUDKind::focus, HUDKind::calendar}},
        {true, Mode::custom, true, {HUDKind::volume}},
        {true, Mode::custom, false, {HUDKind::volume, HUDKind::calendar}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(SystemTransientPresentationPolicy::suppressedKinds(
                      testCase.popup, integration(testCase.mode, testCase.calendarAlerts)),
                  testCase.expected)
            << testCase.popup << " " << caseName(testCase.mode) << " " << testCase.calendarAlerts;
    }
}

// In the passing calls the first flag is true and the next two are false; the three power cases at
// the end flip one of them each, so each is enough to block the cue.
TEST(SystemTransientPresentationPolicy, AutomaticCuesNeedAnEnabledUnpausedSourceOfAnUnsuppressedKind) {
    const auto calendarOff = integration(Mode::custom, false);
    const auto everythingOn = integration(Mode::custom, true);
    using P = SystemTransientPresentationPolicy;
    // Calendar alerts that are off block the cue with or without a popup.
    for (const bool popup : {false, true}) {
        EXPECT_FALSE(P::allowsAutomaticCue(HUDKind::calendar, true, false, false, popup, calendarOff)) << popup;
    }
    EXPECT_TRUE(P::allowsAutomaticCue(HUDKind::volume, true, false, false, false, everythingOn));
    // Differs from the line above only in the popup, which in custom mode silences volume but
    // leaves power alone.
    EXPECT_FALSE(P::allowsAutomaticCue(HUDKind::volume, true, false, false, true, everythingOn));
    EXPECT_TRUE(P::allowsAutomaticCue(HUDKind::power, true, false, false, true, everythingOn));
    EXPECT_FALSE(P::allowsAutomaticCue(HUDKind::power, false, false, false, false, everythingOn));
    EXPECT_FALSE(P::allowsAutomaticCue(HUDKind::power, true, true, false, false, everythingOn));
    EXPECT_FALSE(P::allowsAutomaticCue(HUDKind::power, true, false, true, false, everythingOn));
}

// Headphone suppression follows its own setting, and the audio route rule simply inverts its flag.
TEST(SystemTransientPresentationPolicy, HeadphoneConnectionsAndAudioRoutes) {
    using P = SystemTransientPresentationPolicy;
    EXPECT_TRUE(P::suppressesHeadphoneConnections(integration(Mode::custom, true, false)));
    EXPECT_FALSE(P::suppressesHeadphoneConnections(integration(Mode::complementary, true, true)));
    EXPECT_TRUE(P::allowsGenericAudioRouteEvent(false));
    EXPECT_FALSE(P::allowsGenericAudioRouteEvent(true));
}

// The name is a colon-separated list, and one whole entry has to match: ubuntu:GNOME counts,
// GNOMEISH does not, and a lone colon holds only empty entries.
TEST(SystemTransientPresentationPolicy, TheDesktopsWithAVolumePopupOfTheirOwn) {
    using P = SystemTransientPresentationPolicy;
    for (const char* desktop : {"GNOME", "ubuntu:GNOME", "KDE", "X-Cinnamon", "Budgie:GNOME", "MATE"}) {
        EXPECT_TRUE(P::desktopShowsVolumePopup(desktop)) << desktop;
    }
    for (const char* desktop : {"", "openbox", "XFCE", "LXQt", "GNOMEISH", ":"}) {
        EXPECT_FALSE(P::desktopShowsVolumePopup(desktop)) << desktop;
    }
    EXPECT_FALSE(P::simulatedSystemShowsVolumePopup(15));
    EXPECT_TRUE(P::simulatedSystemShowsVolumePopup(26));
}

}  // namespace
}  // namespace nimbrel
