// The cues in the running program: the power source plays its low-battery cue through the program's cue
// player while its glance asks for it and its cue gate is open, and every other cue plays on that player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calendar/CalendarSource.h"
#include "app/services/FeedbackSoundService.h"
#include "tests/app/harness/AppEnvironmentHarness.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;

PowerReading onBattery(int percent) {
    return {.hasBattery = true, .isOnACPower = false, .batteryPercent = percent};
}

// Starts the program on battery just above the threshold and steps to it.
void crossTheThreshold(AppEnvironmentHarness& harness) {
    harness.power->reading = onBattery(21);
    harness.startAndSettle();
    harness.power->change(onBattery(20));
    harness.run();
}

TEST(AlertCuesInTheProgramTest, TheLowBatteryWarningSoundsItsCueWhenAskedFor) {
    AppEnvironmentHarness harness;
    harness.edit([](SettingsSchema& s) { s.notifications.battery.playSoundOnLowBattery = true; });
    crossTheThreshold(harness);

    EXPECT_EQ(harness.soundCues->calls, std::vector<std::string>{"play falling-pair 0.6"});
    ASSERT_TRUE(harness.activeEvent());
    EXPECT_EQ(harness.activeEvent()->semanticKey(), "power.state");
}

TEST(AlertCuesInTheProgramTest, WithPowerNotificationsOffTheGateKeepsTheCueSilent) {
    AppEnvironmentHarness harness;
    harness.edit([](SettingsSchema& s) {
        s.notifications.battery.playSoundOnLowBattery = true;
        s.sources.powerEnabled = false;
    });
    crossTheThreshold(harness);

    EXPECT_TRUE(harness.soundCues->calls.empty());
    EXPECT_FALSE(harness.activeEvent());
}

// One sound at a time across the sources, the calendar and the feedback sounds: each cue stops the one
// before, whichever part of the program played it.
TEST(AlertCuesInTheProgramTest, EveryCueOfTheProgramPlaysOnItsOneCuePlayer) {
    AppEnvironmentHarness harness;
    harness.edit([](SettingsSchema& s) { s.notifications.battery.playSoundOnLowBattery = true; });
    crossTheThreshold(harness);
    harness.environment->registry().require<CalendarSource>()->cues().previewEventCue();
    harness.environment->registry().require<FeedbackSoundService>()->playWelcome();

    EXPECT_EQ(harness.soundCues->calls, (std::vector<std::string>{"play falling-pair 0.6", "stop",
                                                                  "play bright-bell 0.4", "stop", "play welcome 0.3"}));
}

}  // namespace
}  // namespace nimbrel
