// The alert cues in the running program: the power source plays its low-battery cue through the
// program's alert-cue player while its glance asks for it and its cue gate is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace nimbrel
