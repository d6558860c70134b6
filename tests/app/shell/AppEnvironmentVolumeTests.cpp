// The volume source in the running program: the coordinator keeps it running as a live-status source,
// its changes reach the island while its notifications are wanted, the dispatcher's volume actions
// reach the audio output, and a wake from sleep binds the output again.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell/ActionDispatcher.h"
#include "app/sources/SystemStatusHub.h"
#include "tests/app/harness/AppEnvironmentHarness.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;

AudioOutputState speakers(double volume, bool muted = false) {
    return {.deviceName = "Speakers", .scalarVolume = volume, .isMuted = muted, .isAvailable = true};
}

// Starts the program, lets the output report its baseline and then a new volume.
void startAndChangeTheVolume(AppEnvironmentHarness& harness) {
    harness.startAndSettle();
    // A failed ASSERT returns from this helper only, and the calling test goes on with its own
    // checks.
    ASSERT_TRUE(harness.audio->isStarted());
    // The `true` marks this report as the baseline from which the plain report of 0.8 is a change.
    harness.audio->report(speakers(0.5), true);
    harness.audio->report(speakers(0.8));
    harness.run();
}

TEST(VolumeInTheProgramTest, AVolumeChangePeeksOnTheIslandAndShowsInTheHub) {
    AppEnvironmentHarness harness;
    startAndChangeTheVolume(harness);

    ASSERT_TRUE(harness.activeEvent());
    EXPECT_EQ(harness.activeEvent()->semanticKey(), "volume.default");
    EXPECT_EQ(harness.mode(), HUDMode::Kind::peek);
    // The hub holds the latest level, 0.8, and not the baseline of 0.5.
    EXPECT_EQ(harness.provided<SystemStatusHub>().volume().value().value->level, 0.8);
}

TEST(VolumeInTheProgramTest, WithItsNotificationsOffTheHubStaysLiveAndNothingPeeks) {
    AppEnvironmentHarness harness;
    // This setting governs the notifications only: the helper still asserts that the audio output
    // was started.
    harness.edit([](SettingsSchema& s) { s.sources.volumeEnabled = false; });
    startAndChangeTheVolume(harness);

    EXPECT_FALSE(harness.activeEvent());
    EXPECT_EQ(harness.provided<SystemStatusHub>().volume().value().value->level, 0.8);
}

TEST(VolumeInTheProgramTest, TheIslandsVolumeActionsReachTheOutputOnceItHasReported) {
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    auto& dispatcher = harness.provided<ActionDispatcher>();
    // A volume set before the first report is dropped, not kept for later: the writes checked
    // below hold 0.3 alone, without this 0.2.
    dispatcher.perform({.kind = HUDActionKind::volumeSet(0.2)});
    EXPECT_TRUE(harness.audio->volumeWrites.empty()) << "no output has been seen yet";

    harness.audio->report(speakers(0.5), true);
    dispatcher.perform({.kind = HUDActionKind::volumeSet(0.3)});
    dispatcher.perform({.kind = HUDActionKind::volumeToggleMute()});
    // The harness is not run after the two actions, so both must have reached the output by the
    // time `perform` returns.
    EXPECT_EQ(harness.audio->volumeWrites, std::vector<double>{0.3});
    EXPECT_EQ(harness.audio->muteToggles, 1);

    harness.environment->shutdown();
    harness.run();
    EXPECT_FALSE(harness.audio->isStarted());
}

TEST(VolumeInTheProgramTest, AWakeBindsTheOutputAgainAndItsFirstReportIsABaseline) {
    AppEnvironmentHarness harness;
    startAndChangeTheVolume(harness);
    // Taken after the start, so the wake has to add exactly one start, paired with the single stop
    // that releases the earlier binding.
    const int startsBefore = harness.audio->starts;
    const auto presentedBefore = harness.activeEvent();

    harness.sleepWake->wake();
    harness.run();
    EXPECT_EQ(harness.audio->starts, startsBefore + 1);
    EXPECT_EQ(harness.audio->stops, 1);
    harness.audio->report(speakers(0.3), true);
    harness.run();
    EXPECT_EQ(harness.provided<SystemStatusHub>().volume().value().value->level, 0.3);
    // The clock is not advanced in this test, so the peek for 0.8 is still the active event; a
    // peek for 0.3 would have replaced it or differed from it, though the hub already shows 0.3.
    EXPECT_EQ(harness.activeEvent(), presentedBefore) << "the state after the wake is a baseline, not a change";

    harness.environment->shutdown();
    harness.run();
    // The shutdown has been run to its end before this second wake, so the count stays at the one
    // restart from the first wake.
    harness.sleepWake->wake();
    EXPECT_EQ(harness.audio->starts, startsBefore + 1) << "a stopped source binds nothing";
}

}  // namespace
}  // namespace nimbrel
