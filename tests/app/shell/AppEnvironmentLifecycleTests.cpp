// The composition root's construction, start and shutdown, and the test event's road through the
// whole pipeline on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/design/NotificationPauseModel.h"
#include "app/permissions/PermissionCenter.h"
#include "app/shell/NoOpAnalyticsClient.h"
#include "app/system/SystemControlService.h"
#include "core/events/MessageContent.h"
#include "core/events/TimerContent.h"
#include "core/settings/SettingsMigrator.h"
#include "platform/AppLogger.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/LogCapture.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;
using testing_support::Calls;

TEST(AppEnvironmentConstructionTest, StartsNothingAndLeavesTheRunningSystemsAnnouncementsToIt) {
    AppEnvironmentHarness harness({.desktopShowsVolumePopup = true});

    harness.waitForWrites();
    EXPECT_TRUE(std::filesystem::is_directory(harness.directory())) << "made on the file writer";
    EXPECT_EQ(harness.mode(), HUDMode::Kind::hidden);
    EXPECT_EQ(harness.environment->routerPolicyRevision(), 0u);
    EXPECT_NE(dynamic_cast<NoOpAnalyticsClient*>(&harness.provided<AnalyticsClient>()), nullptr)
        << "no usage events are collected";
    // Before any settings are applied, the router leaves volume to the desktop's own popup.
    harness.submit(harness.volumeEvent());
    EXPECT_EQ(harness.routerCounters().droppedSuppressed, 1);
}

TEST(AppEnvironmentStartTest, AppliesTheLoadedSettingsInBothStagesBeforeReturning) {
    AppEnvironmentHarness harness(
        {.settingsFile = R"({"schemaVersion": 13, "general": {"peekDurationSeconds": 4, "expandOnHover": true}})"});

    harness.environment->start();

    EXPECT_EQ(harness.environment->routerPolicyRevision(), 1u);
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    EXPECT_EQ(harness.store().basePeekDuration().value(), Duration::seconds(4));
    EXPECT_TRUE(harness.store().expandOnHover().value());
    EXPECT_FALSE(harness.environment->safeMode().value());
}

// The desktop's application entries (read to find its settings application) and the system controls'
// sound server and bus are not needed by the first frame: they wait behind the work the start queued.
TEST(AppEnvironmentStartTest, LeavesWhatTheFirstFrameDoesNotNeedToTheWorkQueuedBehindIt) {
    AppEnvironmentHarness harness(AppEnvironmentHarness::Options{});
    harness.workspace->installed.insert("org.gnome.Settings");

    harness.environment->start();
    EXPECT_EQ(harness.workspace->settingsApplicationLookups, 0);
    EXPECT_FALSE(harness.provided<PermissionCenter>().systemSettingsAvailable().value());
    EXPECT_FALSE(harness.provided<SystemControlService>().isStarted());

    harness.run();
    EXPECT_EQ(harness.workspace->settingsApplicationLookups, 1);
    EXPECT_TRUE(harness.provided<PermissionCenter>().systemSettingsAvailable().value());
    EXPECT_TRUE(harness.provided<SystemControlService>().isStarted());
}

TEST(AppEnvironmentStartTest, AShutdownRightAfterTheStartLeavesTheSystemControlsUnstarted) {
    AppEnvironmentHarness harness(AppEnvironmentHarness::Options{});
    harness.environment->start();
    harness.environment->shutdown();
    harness.run();
    EXPECT_FALSE(harness.provided<SystemControlService>().isStarted());
}

TEST(AppEnvironmentStartTest, SafeModeIsDecidedAtStartAndLogged) {
    AppEnvironmentHarness harness({.safeMode = true});
    testing_support::LogCapture capture;

    harness.startAndSettle();

    EXPECT_TRUE(harness.environment->safeMode().value());
    const testing_support::LogLine expected{QtInfoMsg, "com.nimbrel.app.app",
                                            "safe mode: sources disabled for this run"};
    EXPECT_NE(std::ranges::count(capture.lines(), expected), 0);
}

class TestEventRoadTest : public testing::TestWithParam<bool> {};

// The test event peeks for its own 3 s, doubled with extended time-outs, and ends at that instant.
TEST_P(TestEventRoadTest, PeeksForItsTimeAndIsDismissedAtTheInstant) {
    const bool extendedTimeouts = GetParam();
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    harness.edit([&](SettingsSchema& document) { document.accessibility.extendedTimeouts = extendedTimeouts; });
    const Duration peek = Duration::seconds(extendedTimeouts ? 6 : 3);

    harness.environment->submitTestEvent();
    harness.run();

    ASSERT_EQ(harness.mode(), HUDMode::Kind::peek);
    const HUDEvent event = *harness.activeEvent();
    EXPECT_EQ(harness.store().mode().value(), HUDMode::peek(event.id()));
    EXPECT_EQ(event.sourceID(), SourceID::app());
    EXPECT_EQ(event.kind(), HUDKind::appMessage);
    EXPECT_EQ(event.semanticKey(), "app.test");
    EXPECT_EQ(event.priority(), HUDPriority::normal);
    EXPECT_EQ(event.content(), HUDContent(MessageContent{.title = "Test event",
                                                         .detail = "The pipeline works end to end.",
                                                         .symbolName = "checkmark.seal"}));
    EXPECT_TRUE(event.actions().empty());
    EXPECT_EQ(event.createdAt(), harness.clock->now());
    EXPECT_EQ(event.peekDuration(), Duration::seconds(3));
    EXPECT_EQ(event.staleAfter(), Duration::seconds(30));
    EXPECT_EQ(event.sensitivity(), DataSensitivity::publicState);

    harness.advance(peek - Duration::milliseconds(1));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::peek);
    harness.advance(Duration::milliseconds(1));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    EXPECT_FALSE(harness.activeEvent());
    const RouterDiagnostics counters = harness.routerCounters();
    EXPECT_EQ(counters.submitted, 1);
    EXPECT_EQ(counters.presented, 1);
}

INSTANTIATE_TEST_SUITE_P(ExtendedTimeouts, TestEventRoadTest, testing::Bool());

// Test events of one key sent faster than the island reads the router's outputs: however many arrive
// at one instant, the island and the router agree on the shown event once the main thread has run,
// the peek ends on time and a later event is shown and completed.
class TestEventBurstTest : public testing::TestWithParam<int> {};

TEST_P(TestEventBurstTest, NeverLeavesTheIslandAndTheRouterDisagreeing) {
    AppEnvironmentHarness harness;
    harness.startAndSettle();

    for (int sent = 0; sent < GetParam(); ++sent) {
        harness.environment->submitTestEvent();
    }
    harness.run();

    ASSERT_TRUE(harness.activeEvent());
    EXPECT_EQ(harness.routerActiveEvent(), harness.activeEvent());
    EXPECT_EQ(harness.store().mode().value(), HUDMode::peek(harness.activeEvent()->id()));
    harness.advance(Duration::seconds(3));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    EXPECT_FALSE(harness.routerHasActiveEvent());

    const HUDEvent next = harness.volumeEvent();
    harness.submit(next);
    EXPECT_EQ(harness.activeEvent(), next);
    harness.advance(Duration::seconds(10));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    EXPECT_FALSE(harness.routerHasActiveEvent());
    EXPECT_EQ(harness.store().lastEvent().value(), next);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TestEventBurstTest, testing::Values(65, 200));

// A finished countdown while the timer is idle is no current completion: the router presents it, the
// store refuses it and the router hears at once that its presentation ended.
TEST(PresentationCheckTest, RefusesAFinishedCountdownAndCompletesItInTheRouter) {
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    const HUDEvent finished(
        {.id = Uuid::random(),
         .sourceID = SourceID::timer(),
         .kind = HUDKind::timer,
         .semanticKey = "timer.finished.1",
         .priority = HUDPriority::high,
         .content = TimerContent{.phase = TimerContent::Phase::finished, .total = Duration::seconds(60)},
         .createdAt = harness.clock->now(),
         .sensitivity = DataSensitivity::publicState});

    harness.submit(finished);

    EXPECT_EQ(harness.routerCounters().presented, 1);
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    EXPECT_FALSE(harness.routerHasActiveEvent());
    EXPECT_TRUE(harness.environment->timerActionsAvailable()) << "refused for being idle, not for the actions";
}

TEST(AppEnvironmentShutdownTest, StopsInOrderWritesPendingSettingsAndLeavesTheIslandOff) {
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    harness.provided<NotificationPauseModel>().pause(15);
    const Subscription pauseObservation = harness.provided<NotificationPauseModel>().deadline().addObserver(
        [&](const std::optional<MonotonicInstant>& deadline) {
            if (!deadline) {
                harness.log->push_back("pause stopped");
            }
        });
    harness.edit([](SettingsSchema& document) { document.general.peekDurationSeconds = 4; });
    harness.advance(Duration::milliseconds(100));
    harness.log->clear();
    const std::uint64_t revision = harness.environment->routerPolicyRevision();

    harness.environment->shutdown();
    harness.run();
    // Saved in the settings store's turn, written on the file writer, which the program's end waits for.
    harness.waitForWrites();

    EXPECT_EQ(testing_support::withoutWrites(harness.log->calls()), (Calls{"pause stopped", "appearance stopped"}));
    EXPECT_EQ(std::ranges::count(harness.log->calls(), "write settings.json"), 1);
    const auto stored = testing_support::readFile(harness.directory() / "settings.json");
    EXPECT_EQ(SettingsMigrator::load(stored).general.peekDurationSeconds, 4);

    // The island stays off under the last revision, even for a late hand-over of an older one.
    EXPECT_EQ(harness.environment->routerPolicyRevision(), revision + 1);
    harness.updateRouterPolicy(PresentationPolicy::defaultPolicy(), revision);
    harness.environment->submitTestEvent();
    harness.run();
    EXPECT_EQ(harness.routerCounters().presented, 0);

    // Settings edits reach nothing any more.
    harness.edit([](SettingsSchema& document) { document.general.peekDurationSeconds = 5; });
    harness.environment->applySettings(harness.environment->settings().document());
    harness.advance(Duration::seconds(1));
    EXPECT_EQ(harness.environment->routerPolicyRevision(), revision + 1);
    EXPECT_EQ(harness.store().basePeekDuration().value(), Duration::seconds(4));
}

}  // namespace
}  // namespace nimbrel
