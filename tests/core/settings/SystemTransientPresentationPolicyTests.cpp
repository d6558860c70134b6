#include <unordered_set>

#include <gtest/gtest.h>

#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel {
namespace {

using Kinds = std::unordered_set<HUDKind>;
using Mode = SystemAlertIntegrationMode;

SystemIntegrationSettings integration(Mode mode, bool calendarAlerts, bool headphoneAlerts = true) {
    SystemIntegrationSettings settings;
    settings.mode = mode;
    settings.calendarAlerts = calendarAlerts;
    settings.headphoneConnectionAlerts = headphoneAlerts;
    return settings;
}

TEST(SystemTransientPresentationPolicy, SuppressedKindsFollowVersionModeAndCalendarAlerts) {
    const struct {
        int version;
        Mode mode;
        bool calendarAlerts;
        Kinds expected;
    } cases[] = {
        {25, Mode::complementary, true, {}},
        {15, Mode::custom, true, {}},
        {25, Mode::custom, false, {HUDKind::calendar}},
        {26, Mode::complementary, true, {HUDKind::volume, HUDKind::power, HUDKind::focus}},
        {27, Mode::complementary, false, {HUDKind::volume, HUDKind::power, HUDKind::focus, HUDKind::calendar}},
        {26, Mode::custom, true, {HUDKind::volume}},
        {26, Mode::custom, false, {HUDKind::volume, HUDKind::calendar}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(SystemTransientPresentationPolicy::suppressedKinds(
                      testCase.version, integration(testCase.mode, testCase.calendarAlerts)),
                  testCase.expected)
            << testCase.version << " " << caseName(testCase.mode) << " " << testCase.calendarAlerts;
    }
}

TEST(SystemTransientPresentationPolicy, AutomaticCuesNeedAnEnabledUnpausedSourceOfAnUnsuppressedKind) {
    const auto calendarOff = integration(Mode::custom, false);
    const auto everythingOn = integration(Mode::custom, true);
    using P = SystemTransientPresentationPolicy;
    for (const int version : {14, 15, 26}) {
        EXPECT_FALSE(P::allowsAutomaticCue(HUDKind::calendar, true, false, false, version, calendarOff)) << version;
    }
    EXPECT_TRUE(P::allowsAutomaticCue(HUDKind::volume, true, false, false, 15, everythingOn));
    EXPECT_FALSE(P::allowsAutomaticCue(HUDKind::volume, true, false, false, 26, everythingOn));
    EXPECT_TRUE(P::allowsAutomaticCue(HUDKind::power, true, false, false, 26, everythingOn));
    EXPECT_FALSE(P::allowsAutomaticCue(HUDKind::power, false, false, false, 15, everythingOn));
    EXPECT_FALSE(P::allowsAutomaticCue(HUDKind::power, true, true, false, 15, everythingOn));
    EXPECT_FALSE(P::allowsAutomaticCue(HUDKind::power, true, false, true, 15, everythingOn));
}

TEST(SystemTransientPresentationPolicy, HeadphoneConnectionsAndAudioRoutes) {
    using P = SystemTransientPresentationPolicy;
    EXPECT_TRUE(P::suppressesHeadphoneConnections(integration(Mode::custom, true, false)));
    EXPECT_FALSE(P::suppressesHeadphoneConnections(integration(Mode::complementary, true, true)));
    EXPECT_TRUE(P::allowsGenericAudioRouteEvent(15));
    EXPECT_TRUE(P::allowsGenericAudioRouteEvent(25));
    EXPECT_FALSE(P::allowsGenericAudioRouteEvent(26));
}

}  // namespace
}  // namespace nimbrel
