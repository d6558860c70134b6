/*
 * Checks when the next automatic update check is due, given the times of the last success and the
 * last failure. The current time is passed in, so the tests need no clock. A success holds the
 * next check back for a day and a failure for an hour, and the caller's minimum delay applies on
 * top.
 */
#include <gtest/gtest.h>

#include "core/updates/AutomaticCheckSchedule.h"

namespace nimbrel {
namespace {

const WallInstant now = WallInstant::referenceDate() + Duration::seconds(1'000'000);

Duration minutes(std::int64_t count) {
    return Duration::seconds(count * 60);
}

TEST(AutomaticCheckSchedule, WaitsADayAfterSuccessAndAnHourAfterFailure) {
    const AutomaticCheckRecord never;
    EXPECT_TRUE(never.isDue(now));
    EXPECT_EQ(never.nextDelay(now, Duration::seconds(60)), Duration::seconds(60));
    // A negative minimum is raised to zero, so the delay is never in the past.
    EXPECT_EQ(never.nextDelay(now, Duration::seconds(-5)), Duration::zero());

    const AutomaticCheckRecord succeeded{.lastSuccess = now - minutes(23 * 60)};
    EXPECT_FALSE(succeeded.isDue(now));
    // 24 h minus the 23 h already passed leaves 60 minutes, which outweighs the minimum of 60 s.
    EXPECT_EQ(succeeded.nextDelay(now, Duration::seconds(60)), minutes(60));

    const AutomaticCheckRecord failed{.lastFailure = now - minutes(10)};
    EXPECT_EQ(failed.nextDelay(now, Duration::seconds(60)), minutes(50));

    const AutomaticCheckRecord bothLongAgo{.lastSuccess = now - minutes(2 * 24 * 60),
                                           .lastFailure = now - minutes(2 * 24 * 60)};
    EXPECT_TRUE(bothLongAgo.isDue(now));
    EXPECT_EQ(bothLongAgo.nextDelay(now, Duration::seconds(60)), Duration::seconds(60));

    // A failure soon after a success does not bring the next check forward.
    const AutomaticCheckRecord failureAfterSuccess{.lastSuccess = now - minutes(60), .lastFailure = now - minutes(1)};
    // The later of the two waits wins: 23 h remain from the success, only 59 minutes from the
    // failure.
    EXPECT_EQ(failureAfterSuccess.nextDelay(now, Duration::zero()), minutes(23 * 60));
}

// A recorded time after now, as left behind when the clock is set back, is disregarded; otherwise
// it would hold checks back for longer than the usual wait.
TEST(AutomaticCheckSchedule, IgnoresDatesInTheFuture) {
    const AutomaticCheckRecord setBack{.lastSuccess = now + minutes(5), .lastFailure = now + minutes(5)};
    EXPECT_TRUE(setBack.isDue(now));
}

}  // namespace
}  // namespace nimbrel
