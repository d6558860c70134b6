// The countdown in the running program: the source coordinator runs the timer source as the settings
// ask, the dispatcher's timer actions reach it, and a finished timer reaches the island through the
// completion coordinator, the root's presentation check and the presentation gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/ActionDispatcher.h"
#include "app/shell/FinishedTimerEvent.h"
#include "app/shell/SourceCapabilitiesReader.h"
#include "app/sources/TimerSource.h"
#include "core/events/MessageContent.h"
#include "core/events/TimerContent.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

using testing_support::AppEnvironmentHarness;
using testing_support::EventBuilder;
using testing_support::PrintTo;

void startTimer(AppEnvironmentHarness& harness, std::int64_t seconds) {
    harness.provided<ActionDispatcher>().perform({.kind = HUDActionKind::timerStart(Duration::seconds(seconds))});
    harness.run();
}

const TimerSource& timer(AppEnvironmentHarness& harness) {
    return harness.provided<TimerSource>();
}

std::string currentFinishedKey(AppEnvironmentHarness& harness) {
    return "timer.finished." + std::to_string(timer(harness).completionRevision());
}

HUDEvent finishedTimerEvent(AppEnvironmentHarness& harness, const std::string& key) {
    return EventBuilder{.id = Uuid::random(),
                        .sourceID = SourceID::timer(),
                        .kind = HUDKind::timer,
                        .semanticKey = key,
                        .priority = HUDPriority::high,
                        .content = TimerContent{.phase = TimerContent::Phase::finished, .total = Duration::seconds(3)},
                        .createdAt = harness.clock->now()}
        .build();
}

// A high-priority message that holds the island for `length`: a timer's events wait behind it.
HUDEvent longPeek(AppEnvironmentHarness& harness, Duration length) {
    return EventBuilder{.id = Uuid::random(),
                        .sourceID = SourceID::app(),
                        .kind = HUDKind::appMessage,
                        .semanticKey = "app.long",
                        .priority = HUDPriority::high,
                        .content = MessageContent{"long"},
                        .createdAt = harness.clock->now(),
                        .peekDuration = length}
        .build();
}

// The harness runs the main thread's work at the end of each advance, so each instant at which
// something happens is advanced to on its own: the start's peek ends, the 10 s timer runs out, its
// peek ends.
void runOutAndEndItsPeek(AppEnvironmentHarness& harness) {
    harness.advance(Duration::seconds(5));
    harness.advance(Duration::seconds(5));
    harness.advance(Duration::seconds(6));
}

struct FinishedTimerRoad {
    std::string name;
    TimerAlertDestination destination;
    bool notificationServerAnswers;
    bool peeks;
};

class FinishedTimerRoadTest : public testing::TestWithParam<FinishedTimerRoad> {};

// The system destination posts the desktop notification and the island shows nothing; without a
// notification server it falls back to the island.
TEST_P(FinishedTimerRoadTest, AFinishedCountdownGoesWhereTheSettingsSay) {
    const FinishedTimerRoad& road = GetParam();
    AppEnvironmentHarness harness;
    harness.simulatedSystem.update(
        [&](SimulatedSystemState& state) { state.notifications.serverAnswers = road.notificationServerAnswers; });
    harness.edit(
        [&](SettingsSchema& s) { s.notifications.systemIntegration.timerAlertDestination = road.destination; });
    harness.startAndSettle();
    ASSERT_TRUE(harness.environment->timerActionsAvailable());

    startTimer(harness, 10);
    ASSERT_TRUE(harness.activeEvent());
    EXPECT_EQ(harness.activeEvent()->semanticKey(), "timer.main");

    harness.advance(Duration::seconds(5));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    harness.advance(Duration::seconds(5));

    const SimulatedNotificationsState notifications = harness.simulatedSystem.state().notifications;
    EXPECT_EQ(notifications.postCount, road.peeks ? 0U : 1U);
    if (!road.peeks) {
        EXPECT_EQ(notifications.lastSummary, "Timer finished");
        EXPECT_TRUE(notifications.lastPlayedSound);
        EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
        return;
    }
    ASSERT_EQ(harness.mode(), HUDMode::Kind::peek);
    EXPECT_EQ(harness.activeEvent()->semanticKey(), currentFinishedKey(harness));
    EXPECT_EQ(harness.activeEvent()->priority(), HUDPriority::high);
    harness.advance(Duration::seconds(6));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
}

INSTANTIATE_TEST_SUITE_P(Destinations, FinishedTimerRoadTest,
                         testing::Values(FinishedTimerRoad{"system", TimerAlertDestination::system, true, false},
                                         FinishedTimerRoad{"systemWithoutServer", TimerAlertDestination::system, false,
                                                           true},
                                         FinishedTimerRoad{"island", TimerAlertDestination::island, true, true}),
                         testing_support::CaseName());

// Only the current completion of a finished timer is shown: the router presents the others, the store
// refuses them.
TEST(FinishedTimerCheckTest, RefusesAFinishedEventOfAnOlderCompletion) {
    AppEnvironmentHarness harness;
    harness.edit([](SettingsSchema& s) {
        s.notifications.systemIntegration.timerAlertDestination = TimerAlertDestination::island;
    });
    harness.startAndSettle();
    startTimer(harness, 10);
    runOutAndEndItsPeek(harness);
    ASSERT_EQ(timer(harness).hub().snapshot().value().phase, TimerSnapshot::Phase::finished);
    const std::uint64_t revision = timer(harness).completionRevision();

    harness.submit(finishedTimerEvent(harness, "timer.finished." + std::to_string(revision - 1)));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    EXPECT_FALSE(harness.routerHasActiveEvent());

    harness.submit(finishedTimerEvent(harness, currentFinishedKey(harness)));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::peek);
}

class PresentationGateTest : public testing::TestWithParam<bool> {};

// The finished timer waits in the router behind a longer peek; a change of the alert destination in
// the meantime makes its delivery unwanted, and the gate refuses it when its turn comes.
TEST_P(PresentationGateTest, AQueuedFinishedTimerIsShownOnlyWhileItsDeliveryIsStillWanted) {
    const bool destinationChanged = GetParam();
    AppEnvironmentHarness harness;
    // Without a notification server the system destination falls back to the island.
    harness.simulatedSystem.update([](SimulatedSystemState& state) { state.notifications.serverAnswers = false; });
    harness.startAndSettle();
    startTimer(harness, 10);
    harness.advance(Duration::seconds(5));
    const HUDEvent blocking = longPeek(harness, Duration::seconds(10));
    harness.submit(blocking);
    harness.advance(Duration::seconds(5));
    ASSERT_EQ(harness.activeEvent(), blocking) << "the finished timer waits in the queue";

    if (destinationChanged) {
        harness.edit([](SettingsSchema& s) {
            s.notifications.systemIntegration.timerAlertDestination = TimerAlertDestination::island;
        });
    }
    harness.advance(Duration::seconds(5));

    EXPECT_EQ(harness.mode(), destinationChanged ? HUDMode::Kind::compact : HUDMode::Kind::peek);
    EXPECT_EQ(harness.activeEvent().has_value(), !destinationChanged);
}

INSTANTIATE_TEST_SUITE_P(Destination, PresentationGateTest, testing::Bool(),
                         [](const auto& row) { return std::string(row.param ? "changed" : "unchanged"); });

// How the countdown's peek stands when its timer ends.
enum class CountdownAtTheEnd { waitingBehindALongerPeek, shown, stillOnItsWayToTheRouter };

struct CountdownEnd {
    std::string name;
    CountdownAtTheEnd countdown;
    bool cancelled;  // else the timer runs out
    TimerAlertDestination destination;
};

class CountdownEndTest : public testing::TestWithParam<CountdownEnd> {};

// A timer that finishes or is cancelled takes its countdown off the island: waiting in the router's
// queue (it would stay valid for a minute), on screen, or not yet submitted when the timer ends, the
// countdown is never shown after the end; a finish on the island is shown once.
TEST_P(CountdownEndTest, ACountdownIsNotShownAfterItsTimerEnded) {
    const CountdownEnd& end = GetParam();
    AppEnvironmentHarness harness;
    harness.edit([&](SettingsSchema& s) { s.notifications.systemIntegration.timerAlertDestination = end.destination; });
    harness.startAndSettle();
    std::vector<std::string> shown;
    const Subscription observation = harness.store().activeEvent().addObserver([&](const auto& event) {
        if (event) shown.push_back(isFinishedTimer(*event) ? "timer.finished" : event->semanticKey());
    });
    const auto perform = [&](HUDActionKind action) { harness.provided<ActionDispatcher>().perform({.kind = action}); };

    const std::int64_t seconds = end.countdown == CountdownAtTheEnd::shown ? 2 : 10;
    if (end.countdown == CountdownAtTheEnd::waitingBehindALongerPeek) {
        harness.submit(longPeek(harness, Duration::seconds(20)));
    }
    perform(HUDActionKind::timerStart(Duration::seconds(seconds)));
    if (end.countdown == CountdownAtTheEnd::stillOnItsWayToTheRouter) {
        perform(HUDActionKind::timerCancel());
        harness.run();
    } else if (end.cancelled) {
        harness.advance(Duration::seconds(1));
        perform(HUDActionKind::timerCancel());
        harness.run();
    } else {
        harness.run();
        for (std::int64_t second = 0; second < seconds; ++second) {
            harness.advance(Duration::seconds(1));
        }
        ASSERT_TRUE(timer(harness).hub().snapshot().value().phase == TimerSnapshot::Phase::finished);
    }
    EXPECT_FALSE(harness.activeEvent() && harness.activeEvent()->semanticKey() == "timer.main")
        << "the countdown leaves the screen with its timer";
    for (int step = 0; step < 30; ++step) {
        harness.advance(Duration::seconds(1));
    }

    std::vector<std::string> expected;
    if (end.countdown == CountdownAtTheEnd::waitingBehindALongerPeek) expected.push_back("app.long");
    if (end.countdown == CountdownAtTheEnd::shown) expected.push_back("timer.main");
    if (!end.cancelled && end.destination == TimerAlertDestination::island) expected.push_back("timer.finished");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(harness.mode(), HUDMode::Kind::compact);
    EXPECT_FALSE(harness.routerHasActiveEvent());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CountdownEndTest,
    testing::Values(
        CountdownEnd{"waitingCancelled", CountdownAtTheEnd::waitingBehindALongerPeek, true,
                     TimerAlertDestination::island},
        CountdownEnd{"waitingFinishedOnTheIsland", CountdownAtTheEnd::waitingBehindALongerPeek, false,
                     TimerAlertDestination::island},
        CountdownEnd{"waitingFinishedAsANotification", CountdownAtTheEnd::waitingBehindALongerPeek, false,
                     TimerAlertDestination::system},
        CountdownEnd{"shownCancelled", CountdownAtTheEnd::shown, true, TimerAlertDestination::island},
        CountdownEnd{"shownFinishedOnTheIsland", CountdownAtTheEnd::shown, false, TimerAlertDestination::island},
        CountdownEnd{"shownFinishedAsANotification", CountdownAtTheEnd::shown, false, TimerAlertDestination::system},
        CountdownEnd{"cancelledBeforeItsPump", CountdownAtTheEnd::stillOnItsWayToTheRouter, true,
                     TimerAlertDestination::island}),
    testing_support::CaseName());

TEST(TimerSourceRunTest, RunsWhileSwitchedOnAndNeverInSafeMode) {
    AppEnvironmentHarness safe({.safeMode = true});
    safe.startAndSettle();
    EXPECT_FALSE(safe.environment->timerActionsAvailable());
    startTimer(safe, 60);
    EXPECT_EQ(timer(safe).hub().snapshot().value(), TimerSnapshot::idle());
    EXPECT_EQ(safe.provided<SourceCapabilitiesReader>().capabilitiesSnapshot().front().state,
              CapabilityState::disabled);

    AppEnvironmentHarness harness;
    harness.startAndSettle();
    startTimer(harness, 60);
    EXPECT_EQ(timer(harness).hub().snapshot().value().phase, TimerSnapshot::Phase::running);

    // Switched off: actions stop at once, the source after the quiet period, with its hub.
    harness.edit([](SettingsSchema& s) { s.sources.timerEnabled = false; });
    EXPECT_FALSE(harness.environment->timerActionsAvailable());
    harness.advance(AppEnvironment::expensiveSettingsDelay);
    EXPECT_FALSE(timer(harness).hub().isSourceEnabled().value());
    EXPECT_EQ(harness.clock->pendingSleeperCount(), 1u) << "nothing ticks; only the release check waits";

    // Switched on again, the countdown resumes from its file.
    harness.edit([](SettingsSchema& s) { s.sources.timerEnabled = true; });
    harness.advance(AppEnvironment::expensiveSettingsDelay);
    EXPECT_EQ(timer(harness).hub().snapshot().value().phase, TimerSnapshot::Phase::running);

    harness.environment->shutdown();
    harness.run();
    EXPECT_FALSE(timer(harness).hub().isSourceEnabled().value()) << "every source stops at shutdown";
}

}  // namespace
}  // namespace nimbrel
