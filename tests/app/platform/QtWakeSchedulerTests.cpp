/*
 * Checks wakes that arrive through the Qt event loop, both directly as callbacks and underneath a
 * coroutine that sleeps on a `ContinuousTimeSource`. The tests use the real clock, so they turn
 * the loop until a result shows and compare instants with a lower bound, never with an exact time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/concurrency/CancellationError.h"
#include "core/time/ContinuousTimeSource.h"
#include "platform/clock/QtWakeScheduler.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using testing_support::qtApplication;

// A finished sleep sets one of the two: `wokeAt` when the deadline came, `cancelled` when the wait
// threw.
struct SleepResult {
    std::optional<MonotonicInstant> wokeAt;
    bool cancelled = false;
};

// The coroutine keeps references to `time` and `result`, so both must outlive the task; the tests
// declare them before the handle.
Task sleepOnce(ContinuousTimeSource& time, MonotonicInstant deadline, SleepResult& result) {
    try {
        co_await time.sleepUntil(deadline);
        result.wokeAt = time.now();
    } catch (const CancellationError&) {
        result.cancelled = true;
    }
}

TEST(QtWakeScheduler, WakesFromTheLoopOnlyOnceTheClockHasReachedTheInstant) {
    qtApplication();
    auto scheduler = std::make_shared<QtWakeScheduler>();
    bool pastWoke = false;
    auto pastToken =
        scheduler->schedule(ContinuousTimeSource::readClock() - Duration::seconds(1), [&] { pastWoke = true; });
    EXPECT_FALSE(pastWoke) << "never inside schedule, even for a past instant";

    ContinuousTimeSource time(scheduler);
    SleepResult result;
    const MonotonicInstant deadline = time.now() + Duration::milliseconds(30);
    TaskHandle task = spawn(sleepOnce(time, deadline, result));
    ASSERT_TRUE(processEventsUntil([&] { return result.wokeAt.has_value(); }));
    EXPECT_GE(*result.wokeAt, deadline);
    EXPECT_TRUE(pastWoke);
}

TEST(QtWakeScheduler, CancelledWakesNeverArrive) {
    qtApplication();
    auto scheduler = std::make_shared<QtWakeScheduler>();
    bool woke = false;
    // Due at once, but the loop has not turned yet, so the cancel still comes first.
    auto token = scheduler->schedule(ContinuousTimeSource::readClock(), [&] { woke = true; });
    token.cancel();
    // A marker: once this wake, due 20 ms after the cancelled one, has arrived, the earlier one
    // has had its chance.
    bool later = false;
    auto laterToken =
        scheduler->schedule(ContinuousTimeSource::readClock() + Duration::milliseconds(20), [&] { later = true; });
    ASSERT_TRUE(processEventsUntil([&] { return later; }));
    EXPECT_FALSE(woke);
}

TEST(QtWakeScheduler, CancellingASleepingTaskFailsItsWait) {
    qtApplication();
    ContinuousTimeSource time(std::make_shared<QtWakeScheduler>());
    SleepResult result;
    // An hour ahead, so within the test nothing but the cancel can end the wait.
    TaskHandle task = spawn(sleepOnce(time, time.now() + Duration::seconds(3600), result));
    QCoreApplication::processEvents();
    task.cancel();
    ASSERT_TRUE(processEventsUntil([&] { return result.cancelled; }));
    EXPECT_FALSE(result.wokeAt.has_value());
}

}  // namespace
}  // namespace nimbrel
