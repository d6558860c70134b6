/*
 * Drives the wait for older copies to exit on a hand-moved clock, so that each check, the
 * two-second limit and a cancellation fall at exact instants. The fixture's `gone` flag is what
 * the wait polls, `checks` counts the polls, and `continuedAt` keeps the clock's reading when the
 * wait lets the program go on.
 */
#include <gtest/gtest.h>

#include "app/shell/SingleInstanceCoordinator.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/LogCapture.h"

namespace nimbrel {
namespace {

using testing_support::LogCapture;
using testing_support::LogLine;

class SingleInstanceWaitTest : public testing::Test {
protected:
    TaskHandle startWaiting() {
        return spawn(SingleInstanceCoordinator::waitForTermination(
            [this] {
                ++checks;
                return gone;
            },
            Duration::seconds(2), time, [this] { continuedAt = time.now(); }));
    }

    ManualTimeSource time;
    bool gone = false;
    int checks = 0;
    // Empty until the wait continues, so a test can tell "not yet" from "at the starting instant".
    std::optional<MonotonicInstant> continuedAt;
};

TEST_F(SingleInstanceWaitTest, ContinuesAtTheFirstCheckThatFindsTheOlderCopiesGone) {
    TaskHandle task = startWaiting();
    EXPECT_EQ(checks, 1);
    time.advance(Duration::milliseconds(120));
    EXPECT_EQ(checks, 2) << "one check per advance: the next sleep starts after the wake";
    gone = true;
    // The second check ran at 120 ms and the sleep after it lasts 50 ms, so the third is due at
    // 170 ms: 169 is still too early.
    time.advance(Duration::milliseconds(49));
    EXPECT_FALSE(continuedAt);
    time.advance(Duration::milliseconds(1));
    EXPECT_EQ(continuedAt, MonotonicInstant::fromOrigin(Duration::milliseconds(170)));
    EXPECT_EQ(time.pendingSleeperCount(), 0u);
}

TEST_F(SingleInstanceWaitTest, GivesUpAfterTwoSecondsAndSaysSo) {
    LogCapture log;
    TaskHandle task = startWaiting();
    // Steps of 50 ms, since a single long advance would give just one check; 39 of them reach 1950
    // ms, one short of the limit.
    for (int tick = 1; tick < 40; ++tick) {
        time.advance(Duration::milliseconds(50));
    }
    EXPECT_FALSE(continuedAt);
    time.advance(Duration::milliseconds(50));
    EXPECT_EQ(continuedAt, MonotonicInstant::fromOrigin(Duration::seconds(2)));
    // One check at the start and one after each of the 40 advances.
    EXPECT_EQ(checks, 41);
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{QtInfoMsg, "com.nimbrel.app.app",
                                                  "other instance did not exit within takeover timeout"}}));
}

TEST_F(SingleInstanceWaitTest, ContinuesAtOnceWhenNothingIsLeftAndNeverWhenCancelled) {
    gone = true;
    TaskHandle finished = startWaiting();
    EXPECT_EQ(continuedAt, MonotonicInstant());

    // Both waits write to the same fixture field, so the first one's instant must go before the
    // second can be judged.
    continuedAt.reset();
    gone = false;
    TaskHandle cancelled = startWaiting();
    cancelled.cancel();
    time.advance(Duration::seconds(5));
    EXPECT_FALSE(continuedAt);
}

}  // namespace
}  // namespace nimbrel
