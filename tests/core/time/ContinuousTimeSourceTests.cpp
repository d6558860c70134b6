/*
 * Drives waits on a continuous clock through a fake scheduler, so no test sleeps for real time.
 * Each wait is a coroutine that parks a wake in the scheduler, and the test then fires that wake,
 * cancels the task, or does both from two threads. The coroutine writes its ending into a string,
 * which the test reads to see whether the wait woke, was cancelled or is still pending.
 */
#include "core/time/ContinuousTimeSource.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/concurrency/CancellationError.h"
#include "core/concurrency/Task.h"

namespace nimbrel {
namespace {

// Holds scheduled wakes until the test fires them.
class HeldWakeScheduler final : public WakeScheduler {
public:
    // Shared between the scheduler's list and the withdrawal callback, so either can outlive the
    // other's use of it.
    struct Wake {
        MonotonicInstant instant;
        std::function<void()> wake;
        bool withdrawn = false;
    };

    WakeToken schedule(MonotonicInstant instant, std::function<void()> wake) override {
        wakes.push_back(std::make_shared<Wake>(Wake{instant, std::move(wake)}));
        // Withdrawal only sets a flag and leaves the callback in place, which lets a test fire a
        // wake after it was withdrawn. Capturing the shared pointer keeps the entry valid when the
        // vector grows.
        return WakeToken([held = wakes.back()] { held->withdrawn = true; });
    }

    std::vector<std::shared_ptr<Wake>> wakes;
};

Task sleepUntilAndRecord(TimeSource& time, MonotonicInstant deadline, std::string& outcome) {
    try {
        co_await time.sleepUntil(deadline);
        outcome = "woke";
    } catch (const CancellationError&) {
        outcome = "cancelled";
    }
}

constexpr MonotonicInstant hourFromOrigin = MonotonicInstant::fromOrigin(Duration::seconds(3600));

struct ContinuousTimeSourceTests : ::testing::Test {
    // Must be declared before the time source, which is constructed from it.
    std::shared_ptr<HeldWakeScheduler> scheduler = std::make_shared<HeldWakeScheduler>();
    ContinuousTimeSource time{scheduler};
    std::string outcome = "pending";
};

TEST_F(ContinuousTimeSourceTests, CountsFromItsCreationAndCopiesShareTheOrigin) {
    const MonotonicInstant first = time.now();
    const MonotonicInstant second = time.now();
    EXPECT_GE(first, MonotonicInstant());
    EXPECT_LE(first, second);
    // A loose upper bound: it shows that counting starts near the creation of the source, yet
    // tolerates a slow machine.
    EXPECT_LT(second, MonotonicInstant::fromOrigin(Duration::seconds(60)));

    const ContinuousTimeSource copy = time;
    EXPECT_EQ(copy.origin(), time.origin());
    EXPECT_LE(second, copy.now());
}

TEST_F(ContinuousTimeSourceTests, AWaitEndsWhenTheScheduledWakeArrivesAtTheOriginPlusTheDeadline) {
    const TaskHandle task = spawn(sleepUntilAndRecord(time, hourFromOrigin, outcome));
    ASSERT_EQ(scheduler->wakes.size(), 1u);
    // The scheduler receives an instant shifted by the source's origin, not the deadline as the
    // caller gave it.
    EXPECT_EQ(scheduler->wakes[0]->instant, time.origin() + Duration::seconds(3600));
    EXPECT_EQ(outcome, "pending");

    scheduler->wakes[0]->wake();
    EXPECT_EQ(outcome, "woke");
}

TEST_F(ContinuousTimeSourceTests, ADeadlineBeyondTheLargestInstantWaitsForTheLargestInstant) {
    // The shift yields 2^127 - 1, the top of the signed 128-bit range. Adding a positive origin to
    // it would overflow, so the scheduled instant must stay at that limit.
    const auto largest = MonotonicInstant::fromOrigin(Duration::fromAttoseconds(static_cast<Int128>(~UInt128(0) >> 1)));
    const TaskHandle task = spawn(sleepUntilAndRecord(time, largest, outcome));
    ASSERT_EQ(scheduler->wakes.size(), 1u);
    EXPECT_EQ(scheduler->wakes[0]->instant, largest);
    EXPECT_EQ(outcome, "pending");
}

TEST_F(ContinuousTimeSourceTests, ADeadlineAlreadyPassedReturnsWithoutScheduling) {
    const TaskHandle task = spawn(sleepUntilAndRecord(time, MonotonicInstant(), outcome));
    EXPECT_EQ(outcome, "woke");
    EXPECT_TRUE(scheduler->wakes.empty());
}

TEST_F(ContinuousTimeSourceTests, CancellationWithdrawsTheWakeAndALateWakeIsIgnored) {
    TaskHandle task = spawn(sleepUntilAndRecord(time, hourFromOrigin, outcome));
    ASSERT_EQ(scheduler->wakes.size(), 1u);
    task.cancel();
    EXPECT_EQ(outcome, "cancelled");
    EXPECT_TRUE(scheduler->wakes[0]->withdrawn);

    scheduler->wakes[0]->wake();
    EXPECT_EQ(outcome, "cancelled");
}

TEST_F(ContinuousTimeSourceTests, AWaitRacedByWakeAndCancellationEndsExactlyOnce) {
    for (int round = 0; round < 200; ++round) {
        std::string raced = "pending";
        TaskHandle task = spawn(sleepUntilAndRecord(time, hourFromOrigin, raced));
        // Copied so that the thread calls its own function object. The last entry belongs to this
        // round, because the list keeps the wakes of earlier rounds.
        const auto wake = scheduler->wakes.back()->wake;
        std::thread waker(wake);
        std::thread canceller([&task] { task.cancel(); });
        // Both threads must be joined before the string is read or leaves scope, since the
        // coroutine writes to it by reference. Either ending is accepted.
        waker.join();
        canceller.join();
        ASSERT_NE(raced, "pending");
    }
}

// Cancels its own task while running between two waits, so the second wait begins with
// cancellation already requested.
Task sleepTwiceCancellingBetween(TaskHandle& self, TimeSource& time, std::string& outcome) {
    co_await time.sleepUntil(hourFromOrigin);
    self.cancel();
    try {
        co_await time.sleepUntil(MonotonicInstant::fromOrigin(Duration::seconds(7200)));
        outcome = "woke";
    } catch (const CancellationError&) {
        outcome = "cancelled";
    }
}

TEST_F(ContinuousTimeSourceTests, AWaitStartedAfterCancellationFailsWithoutScheduling) {
    // Declared before the spawn because the coroutine keeps a reference to it. The first wait
    // suspends the coroutine, the assignment then fills the handle, and only the later wake
    // reaches the cancel call.
    TaskHandle task;
    task = spawn(sleepTwiceCancellingBetween(task, time, outcome));
    ASSERT_EQ(scheduler->wakes.size(), 1u);
    scheduler->wakes[0]->wake();
    EXPECT_EQ(outcome, "cancelled");
    // Still the single entry of the first wait: the second failed before asking for a wake.
    EXPECT_EQ(scheduler->wakes.size(), 1u);
}

}  // namespace
}  // namespace nimbrel
