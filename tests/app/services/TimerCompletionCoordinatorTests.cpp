// Where a finished countdown is announced, on a hand-run main executor with posters the test answers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/TimerCompletionCoordinator.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/TimerContent.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;
using Check = TimerCompletionCoordinator::Check;

// Runs the coordinator that takes a finished timer to a system notification or to the island, and
// checks when it falls back from the first to the second. An offer queues work on a hand-run
// executor; once that runs, the coordinator calls a poster with a stillWanted check that can be
// asked again later. The fake posters keep these calls, so a test can change the destination, the
// sound or the timer's state in between and then answer the system post. A false answer leads to
// the island, unless the completion was overtaken, stopped or is no longer current.
HUDEvent finishedTimer(std::uint8_t number) {
    return EventBuilder{.id = testing_support::eventID(number),
                        .sourceID = SourceID::timer(),
                        .kind = HUDKind::timer,
                        .semanticKey = "timer.finished." + std::to_string(number),
                        .priority = HUDPriority::high,
                        .content = TimerContent{.phase = TimerContent::Phase::finished, .total = Duration::seconds(60)}}
        .build();
}

// The callbacks read the fixture's fields at each call, so changing a field acts like a setting
// changed while a delivery is pending.
class TimerCompletionCoordinatorTest : public ::testing::Test {
protected:
    // The system notification waits for the test's answer.
    struct SystemPost {
        bool playsSound;
        Check stillWanted;
        // Kept uncalled, so the notification stays pending until a test answers it; false means it
        // was not posted.
        std::function<void(bool posted)> done;
    };
    struct IslandPost {
        std::string key;
        Check stillWanted;
    };

    TimerCompletionCoordinatorTest() {
        coordinator = TimerCompletionCoordinator::create(
            main, {.destination = [this] { return destination; },
                   .playsSound =
                       [this] {
                           ++soundReads;
                           return playsSound;
                       },
                   .systemPoster =
                       [this](bool sound, Check stillWanted, std::function<void(bool)> done) {
                           systemPosts.push_back({sound, stillWanted, done});
                       },
                   .islandPoster =
                       [this](const HUDEvent& event, Check stillWanted) {
                           islandPosts.push_back({event.semanticKey(), stillWanted});
                       }});
    }

    // Queues the completion and drains the executor, so a delivery that is going to reach a poster
    // has done so on return. Tests that need a change between offer and delivery call the
    // coordinator directly.
    void offer(const HUDEvent& event) {
        coordinator->offer(event, [this] { return current; });
        main.runUntilIdle();
    }
    // The system notification answers.
    void answer(bool posted) {
        // The latest post is the one answered. The executor runs again because what follows an
        // answer may be queued on it.
        systemPosts.back().done(posted);
        main.runUntilIdle();
    }

    ManualExecutor main;
    TimerAlertDestination destination = TimerAlertDestination::system;
    bool playsSound = true;
    int soundReads = 0;
    bool current = true;
    std::vector<SystemPost> systemPosts;
    std::vector<IslandPost> islandPosts;
    // Declared last and so released first, while the executor and the fields its callbacks read
    // still exist.
    std::shared_ptr<TimerCompletionCoordinator> coordinator;
};

struct IgnoredCase {
    const char* name;
    HUDEvent event;
};
using testing_support::PrintTo;

class IgnoredOfferTest : public TimerCompletionCoordinatorTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredOfferTest, LeavesTheRevisionAndEveryPosterAlone) {
    offer(GetParam().event);
    // A revision still at 0 means an ignored event does not count as a completion. The running,
    // paused and cancelled cases differ from each other in their phase alone.
    EXPECT_EQ(coordinator->revision(), 0u);
    EXPECT_TRUE(systemPosts.empty());
    EXPECT_TRUE(islandPosts.empty());
}

HUDEvent timerIn(TimerContent::Phase phase) {
    EventBuilder builder{.sourceID = SourceID::timer(), .kind = HUDKind::timer, .semanticKey = "timer.main"};
    builder.content = TimerContent{.phase = phase, .total = Duration::seconds(60)};
    return builder.build();
}

INSTANTIATE_TEST_SUITE_P(Events, IgnoredOfferTest,
                         ::testing::Values(IgnoredCase{"volume", EventBuilder{}.build()},
                                           IgnoredCase{"running", timerIn(TimerContent::Phase::running)},
                                           IgnoredCase{"paused", timerIn(TimerContent::Phase::paused)},
                                           IgnoredCase{"cancelled", timerIn(TimerContent::Phase::cancelled)}),
                         testing_support::CaseName());

TEST_F(TimerCompletionCoordinatorTest, TheIslandDestinationNeverTriesTheSystemNotification) {
    destination = TimerAlertDestination::island;
    offer(finishedTimer(1));
    // The sound is an argument of the system poster alone, so the island route does not even read
    // the setting.
    EXPECT_EQ(soundReads, 0);
    EXPECT_TRUE(systemPosts.empty());
    ASSERT_EQ(islandPosts.size(), 1u);
    EXPECT_EQ(islandPosts.front().key, "timer.finished.1");
    EXPECT_TRUE(islandPosts.front().stillWanted());
    destination = TimerAlertDestination::system;
    EXPECT_FALSE(islandPosts.front().stillWanted()) << "the island is no longer the chosen place";
}

TEST_F(TimerCompletionCoordinatorTest, APostedSystemNotificationLeavesTheIslandAlone) {
    playsSound = false;
    offer(finishedTimer(1));
    ASSERT_EQ(systemPosts.size(), 1u);
    EXPECT_FALSE(systemPosts.front().playsSound);
    EXPECT_TRUE(systemPosts.front().stillWanted());
    // The check holds on to the sound value the post was made with, false here, and compares it
    // with the setting as it is now.
    playsSound = true;
    EXPECT_FALSE(systemPosts.front().stillWanted()) << "the sound setting changed";

    answer(true);
    EXPECT_TRUE(islandPosts.empty());
}

// No permission, no notification service, or the check failing inside the poster: the island it is.
TEST_F(TimerCompletionCoordinatorTest, ASystemNotificationThatIsNotPostedFallsBackToTheIsland) {
    offer(finishedTimer(1));
    answer(false);
    ASSERT_EQ(islandPosts.size(), 1u);
    // The island's check accepts the destination in force when the fallback happens: still system
    // for this first timer, island for the second one after the switch.
    EXPECT_TRUE(islandPosts.front().stillWanted()) << "expected at the system destination";

    // Switched to the island while the notification was pending: its check fails, the island delivers.
    offer(finishedTimer(2));
    destination = TimerAlertDestination::island;
    EXPECT_FALSE(systemPosts.back().stillWanted());
    answer(false);
    ASSERT_EQ(islandPosts.size(), 2u);
    EXPECT_EQ(islandPosts.back().key, "timer.finished.2");
    EXPECT_TRUE(islandPosts.back().stillWanted());
}

TEST_F(TimerCompletionCoordinatorTest, ACompletionThatIsNoLongerCurrentIsShownNowhere) {
    // The executor has not run yet when this returns. Whether the completion is current is asked
    // at delivery, so it is dropped before a poster is called.
    coordinator->offer(finishedTimer(1), [this] { return current; });
    current = false;  // the timer was restarted before the delivery began
    main.runUntilIdle();
    EXPECT_TRUE(systemPosts.empty());

    current = true;
    offer(finishedTimer(2));
    current = false;
    // Timer 2 did reach the system poster while it was current, so this time the change shows in
    // the post's check and in the fallback that does not happen.
    EXPECT_FALSE(systemPosts.back().stillWanted());
    answer(false);
    EXPECT_TRUE(islandPosts.empty());
}

TEST_F(TimerCompletionCoordinatorTest, OnlyTheNewerOfTwoCompletionsReachesTheUser) {
    destination = TimerAlertDestination::island;
    // Both offers are queued before the executor runs, so the first delivery finds a newer
    // completion already offered and posts nothing.
    coordinator->offer(finishedTimer(1), [] { return true; });
    coordinator->offer(finishedTimer(2), [] { return true; });
    main.runUntilIdle();
    ASSERT_EQ(islandPosts.size(), 1u);
    EXPECT_EQ(islandPosts.front().key, "timer.finished.2");

    destination = TimerAlertDestination::system;
    offer(finishedTimer(3));
    offer(finishedTimer(4));
    // The front post is timer 3, overtaken by timer 4 while its notification was pending. The
    // timer itself still counts as current, so being overtaken is enough to make the check fail.
    // The one island post counted below is timer 2's from the first half.
    EXPECT_FALSE(systemPosts.front().stillWanted());
    systemPosts.front().done(false);
    main.runUntilIdle();
    EXPECT_EQ(islandPosts.size(), 1u) << "the overtaken delivery falls back nowhere";
}

TEST_F(TimerCompletionCoordinatorTest, AfterStopNothingIsDeliveredAnyMore) {
    offer(finishedTimer(1));
    // Remembered so that the change can be measured: stop raises the revision by one, and the
    // offer made after stop leaves it there.
    const std::uint64_t revision = coordinator->revision();

    coordinator->stop();
    EXPECT_EQ(coordinator->revision(), revision + 1);
    EXPECT_FALSE(systemPosts.front().stillWanted());
    // A late answer after stop is still accepted, but it no longer leads to the island.
    answer(false);
    offer(finishedTimer(2));

    EXPECT_EQ(systemPosts.size(), 1u);
    EXPECT_TRUE(islandPosts.empty());
    EXPECT_EQ(coordinator->revision(), revision + 1);
}

}  // namespace
}  // namespace nimbrel
