/*
 * Exercises a clock that moves only when a test advances it. Coroutines park on it until a
 * deadline; an advance or a cancellation resumes them, and each appends its ending to a log. The
 * order of the log shows the order of waking, while the count of pending sleepers shows what is
 * still parked. Waits that are due, cancelled, raced or out of reach are covered in turn.
 */
#include "core/time/ManualTimeSource.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/concurrency/CancellationError.h"
#include "core/concurrency/Task.h"
#include "tests/support/TimeValues.h"

namespace nimbrel {
namespace {

using Log = std::vector<std::string>;

// Runs up to its first suspension inside spawn, so a test can inspect the log or the sleeper count
// right after spawning. A cancelled wait is logged under a different text, which tells the two
// endings apart.
Task sleepUntilAndLog(ManualTimeSource& time, MonotonicInstant deadline, std::string name, Log& log) {
    try {
        co_await time.sleepUntil(deadline);
        log.push_back(name);
    } catch (const CancellationError&) {
        log.push_back(name + " cancelled");
    }
}

using testing_support::at;
using testing_support::seconds;

TEST(ManualTimeSourceTests, ADeadlineAlreadyReachedReturnsAtOnce) {
    // The comparison includes equality: a deadline of exactly now must not park, nor one that
    // passed a single attosecond ago.
    for (const MonotonicInstant deadline : {at(0), at(-3), at(0) - Duration::fromAttoseconds(1)}) {
        ManualTimeSource time;
        Log log;
        const TaskHandle task = spawn(sleepUntilAndLog(time, deadline, "woke", log));
        EXPECT_EQ(log, Log{"woke"});
        EXPECT_EQ(time.pendingSleeperCount(), 0u);
    }
}

// The 3 s sleeper parks first but wakes last. The two sleepers at 1 s share a deadline, so their
// order of parking decides.
TEST(ManualTimeSourceTests, OneAdvanceWakesByDeadlineThenParkingOrder) {
    ManualTimeSource time;
    Log log;
    const TaskHandle a = spawn(sleepUntilAndLog(time, at(3), "3 s", log));
    const TaskHandle b = spawn(sleepUntilAndLog(time, at(1), "first 1 s", log));
    const TaskHandle c = spawn(sleepUntilAndLog(time, at(1), "second 1 s", log));
    EXPECT_EQ(time.pendingSleeperCount(), 3u);

    time.advance(seconds(5));
    EXPECT_EQ(log, (Log{"first 1 s", "second 1 s", "3 s"}));
    EXPECT_EQ(time.pendingSleeperCount(), 0u);
    EXPECT_EQ(time.now(), at(5));
}

TEST(ManualTimeSourceTests, PartialAdvanceWakesOnlyWhatIsDueAndKeepsTheRestInOrder) {
    ManualTimeSource time;
    Log log;
    const TaskHandle a = spawn(sleepUntilAndLog(time, at(3), "a", log));
    const TaskHandle b = spawn(sleepUntilAndLog(time, at(1), "b", log));
    const TaskHandle c = spawn(sleepUntilAndLog(time, at(3), "c", log));
    const TaskHandle d = spawn(sleepUntilAndLog(time, at(2), "d", log));

    time.advance(Duration::milliseconds(1500));
    EXPECT_EQ(log, Log{"b"});
    EXPECT_EQ(time.pendingSleeperCount(), 3u);

    // The clock reaches 3 s: d was due at 2 s and goes first, then a and c, tied at 3 s, in the
    // order they parked. Removing b earlier must not disturb that order.
    time.advance(Duration::milliseconds(1500));
    EXPECT_EQ(log, (Log{"b", "d", "a", "c"}));
    EXPECT_EQ(time.pendingSleeperCount(), 0u);
}

// Deadlines are absolute. After going back to -2 s, the wait for 1 s needs a further 3 s, not the
// 1 s it first had left.
TEST(ManualTimeSourceTests, TimeMovesBackOnANegativeAdvanceWithoutWakingAnything) {
    ManualTimeSource time;
    Log log;
    const TaskHandle task = spawn(sleepUntilAndLog(time, at(1), "woke", log));
    time.advance(seconds(-2));
    EXPECT_EQ(time.now(), at(-2));
    EXPECT_TRUE(log.empty());
    time.advance(seconds(3));
    EXPECT_EQ(log, Log{"woke"});
}

// Both waits share a deadline, so unparking by deadline instead of by wait would drop the second
// one too.
TEST(ManualTimeSourceTests, CancellingAParkedWaitFailsItAndUnparksOnlyIt) {
    ManualTimeSource time;
    Log log;
    TaskHandle first = spawn(sleepUntilAndLog(time, at(1), "first", log));
    const TaskHandle second = spawn(sleepUntilAndLog(time, at(1), "second", log));

    first.cancel();
    EXPECT_EQ(log, Log{"first cancelled"});
    EXPECT_EQ(time.pendingSleeperCount(), 1u);

    time.advance(seconds(1));
    EXPECT_EQ(log, (Log{"first cancelled", "second"}));
}

TEST(ManualTimeSourceTests, CancellationFromAnotherThreadResumesTheParkedWait) {
    ManualTimeSource time;
    Log log;
    TaskHandle task = spawn(sleepUntilAndLog(time, at(1), "wait", log));
    // Nothing on the test thread resumes the wait, so cancelling must carry the coroutine to its
    // end before the join returns. The join also orders the log write before the read.
    std::thread([&task] { task.cancel(); }).join();
    EXPECT_EQ(log, Log{"wait cancelled"});
    EXPECT_EQ(time.pendingSleeperCount(), 0u);
}

// Either thread may win. One log entry means the coroutine was resumed once, and an empty sleeper
// list means the loser left nothing parked.
TEST(ManualTimeSourceTests, AWaitRacedByAdvanceAndCancellationEndsExactlyOnce) {
    for (int round = 0; round < 200; ++round) {
        ManualTimeSource time;
        Log log;
        TaskHandle task = spawn(sleepUntilAndLog(time, at(1), "wait", log));
        std::thread waker([&time] { time.advance(seconds(1)); });
        std::thread canceller([&task] { task.cancel(); });
        waker.join();
        canceller.join();
        ASSERT_EQ(log.size(), 1u);
        ASSERT_EQ(time.pendingSleeperCount(), 0u);
    }
}

// Logs the clock as seen on waking, which can be later than the deadline when one advance jumps
// past it.
Task sleepForTwiceLoggingTimes(ManualTimeSource& time, Log& log) {
    co_await time.sleepFor(seconds(2));
    log.push_back("woke at " + std::to_string(time.now().sinceOrigin().wholeSeconds()));
    // The source is free again while its waits are resumed: a woken task may sleep on it at once.
    co_await time.sleepFor(seconds(2));
    log.push_back("woke at " + std::to_string(time.now().sinceOrigin().wholeSeconds()));
}

TEST(ManualTimeSourceTests, SleepForParksAtNowPlusTheDurationAndAWokenTaskMaySleepAgain) {
    ManualTimeSource time;
    time.advance(seconds(10));
    Log log;
    const TaskHandle task = spawn(sleepForTwiceLoggingTimes(time, log));

    // Starting from 10 s, the sleep is due at 12 s. Stopping one attosecond short must wake
    // nothing, and the last attosecond must.
    time.advance(Duration::seconds(2) - Duration::fromAttoseconds(1));
    EXPECT_TRUE(log.empty());
    time.advance(Duration::fromAttoseconds(1));
    EXPECT_EQ(log, Log{"woke at 12"});
    EXPECT_EQ(time.pendingSleeperCount(), 1u);

    time.advance(seconds(5));
    // The second sleep was due at 14 s, but the clock has moved all the way to 17 s before the
    // task reads it.
    EXPECT_EQ(log, (Log{"woke at 12", "woke at 17"}));
}

TEST(ManualTimeSourceTests, ASleepPastTheLargestDurationNeverEnds) {
    ManualTimeSource time;
    time.advance(seconds(10));
    Log log;
    // The lambda captures nothing and takes its objects as parameters: its closure is a temporary
    // that is gone while the coroutine is still parked.
    const TaskHandle task = spawn([](ManualTimeSource& source, Log& out) -> Task {
        // Added to a clock at 10 s, this passes the 128-bit limit. A wrapped sum would be negative
        // and wake at once.
        co_await source.sleepFor(Duration::fromAttoseconds(static_cast<Int128>(~UInt128(0) >> 1)));
        out.push_back("woke");
    }(time, log));

    time.advance(seconds(1'000'000));

    EXPECT_TRUE(log.empty());
    EXPECT_EQ(time.pendingSleeperCount(), 1u);
}

}  // namespace
}  // namespace nimbrel
