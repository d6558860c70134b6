/*
 * These tests drive a timed pause of notifications by a manual clock: starting it sets a deadline
 * and schedules a wake-up on the clock, and reaching the deadline, resuming or stopping clears
 * both. Change notifications are counted throughout, so the tests also fix which transitions
 * observers hear about. The clock's count of pending sleepers shows whether an abandoned wake-up
 * was cancelled.
 */
#include "app/design/NotificationPauseModel.h"

#include <gtest/gtest.h>

#include "core/time/ManualTimeSource.h"

namespace nimbrel {
namespace {

struct PauseFixture : ::testing::Test {
    ManualTimeSource clock;
    NotificationPauseModel model{clock};
    int changes = 0;
    // Declared last, the subscription is destroyed first, before the counter its callback writes
    // to and the model it observes.
    Subscription changeObservation = model.addChangeObserver([this] { ++changes; });
    void advance(std::int64_t seconds) { clock.advance(Duration::seconds(seconds)); }
};

TEST_F(PauseFixture, OnlyTheOfferedLengthsAreAccepted) {
    for (int minutes : {0, 20, -15, 45})
        model.pause(minutes);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(model.isPaused());
    for (int minutes : NotificationPauseModel::durationsInMinutes) {
        model.pause(minutes);
        // The clock stands still here, so each accepted length replaces the former deadline,
        // counted from the origin.
        EXPECT_EQ(model.deadline().value(), MonotonicInstant::fromOrigin(Duration::seconds(minutes * 60)));
    }
    EXPECT_EQ(changes, 3);
}

TEST_F(PauseFixture, RemainingMinutesRoundUpAndTheDeadlineEndsThePause) {
    model.pause(30);
    EXPECT_EQ(model.remainingMinutes(), 30);
    advance(1);
    EXPECT_EQ(model.remainingMinutes(), 30);
    // Together with the first second, 1741 of 1800 seconds have passed; the 59 left round up to 1
    // minute. The falling count itself notifies nobody.
    advance(30 * 60 - 60);
    EXPECT_EQ(model.remainingMinutes(), 1);
    EXPECT_TRUE(model.isPaused());
    EXPECT_EQ(changes, 1);
    advance(59);
    EXPECT_EQ(model.remainingMinutes(), 0);
    EXPECT_FALSE(model.isPaused());
    EXPECT_FALSE(model.deadline().value());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(clock.pendingSleeperCount(), 0u);
}

TEST_F(PauseFixture, ANewerPauseReplacesTheOldDeadline) {
    model.pause(15);
    advance(60);
    model.pause(60);
    // The new pause starts at minute 1, so it ends at minute 61.
    EXPECT_EQ(model.deadline().value(), MonotonicInstant::fromOrigin(Duration::seconds(61 * 60)));
    EXPECT_EQ(clock.pendingSleeperCount(), 1u) << "the first pause's expiry was cancelled";
    // This reaches minute 16, past the first deadline at 15, and the pause must still hold.
    advance(15 * 60);
    EXPECT_TRUE(model.isPaused());
    EXPECT_EQ(changes, 2);
    advance(45 * 60);
    EXPECT_FALSE(model.isPaused());
    EXPECT_EQ(changes, 3);
}

TEST_F(PauseFixture, ResumeEndsARunningOrOverduePauseOnly) {
    model.resume();
    EXPECT_EQ(changes, 0);
    model.pause(15);
    model.resume();
    EXPECT_FALSE(model.deadline().value());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(clock.pendingSleeperCount(), 0u);
    // Passing the old deadline must not report an end a second time.
    advance(15 * 60);
    EXPECT_EQ(changes, 2);
}

TEST_F(PauseFixture, AfterStopNothingIsAcceptedOrCalledBack) {
    model.pause(30);
    const auto revision = model.revision();
    model.stop();
    EXPECT_FALSE(model.deadline().value());
    EXPECT_GT(model.revision(), revision);
    model.pause(15);
    model.resume();
    advance(60 * 60);
    // Only the first pause was reported: stopping clears the deadline and raises the revision
    // without calling observers.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(model.isPaused());
}

TEST_F(PauseFixture, ADroppedChangeObserverHearsNoMore) {
    model.pause(15);
    changeObservation.reset();
    model.resume();
    EXPECT_EQ(changes, 1);
}

TEST(NotificationPauseModelLifetimeTest, DestroyingThePausedModelCancelsItsExpiry) {
    ManualTimeSource clock;
    {
        NotificationPauseModel model(clock);
        model.pause(15);
        EXPECT_EQ(clock.pendingSleeperCount(), 1u);
    }
    EXPECT_EQ(clock.pendingSleeperCount(), 0u);
    // Moving past the deadline would run a leftover wake-up against the destroyed model.
    clock.advance(Duration::seconds(15 * 60));
}

}  // namespace
}  // namespace nimbrel
