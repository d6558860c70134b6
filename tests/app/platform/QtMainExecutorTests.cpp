/*
 * Posts closures to the executor and turns the Qt event loop by hand to see when, in what order
 * and on which thread they run. Each test makes the application first, since posted work waits for
 * its loop. The last test drains the queue through the static `runQueuedWork`, which takes no
 * executor and so covers work of several executors.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/executors/QtMainExecutor.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using testing_support::qtApplication;

TEST(QtMainExecutor, RunsWorkLaterOnTheLoopInPostingOrder) {
    qtApplication();
    QtMainExecutor executor;
    std::vector<int> order;
    executor.post([&] {
        order.push_back(1);
        // Posted while 1 runs, when 2 is already queued, so it goes behind it and the order is 1,
        // 2, 3.
        executor.post([&] { order.push_back(3); });
    });
    executor.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty()) << "never inside post";

    ASSERT_TRUE(processEventsUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(QtMainExecutor, WorkPostedFromAnotherThreadRunsOnTheLoopThread) {
    qtApplication();
    QtMainExecutor executor;
    std::vector<std::thread::id> ranOn;
    std::thread poster([&] {
        for (int index = 0; index < 3; ++index) {
            executor.post([&] { ranOn.push_back(std::this_thread::get_id()); });
        }
    });
    // The join puts all three posts in the queue before the loop turns; `ranOn` is then touched on
    // the loop thread alone and needs no lock.
    poster.join();
    ASSERT_TRUE(processEventsUntil([&] { return ranOn.size() == 3; }));
    for (const auto& id : ranOn) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
}

TEST(QtMainExecutor, DropsWorkStillQueuedWhenDestroyed) {
    qtApplication();
    bool ran = false;
    {
        QtMainExecutor executor;
        executor.post([&] { ran = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

// Time spent blocked hardly counts here, which tells a sleeping wait from a busy one.
std::chrono::nanoseconds cpuTimeOfThisThread() {
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

TEST(QtMainExecutor, TheLastTurnsRunWhatIsLeftAndWaitWithoutTurningRoundForWhatNeverComes) {
    qtApplication();
    QtMainExecutor executor;
    std::vector<int> ran;
    executor.post([&] {
        ran.push_back(1);
        executor.post([&] { ran.push_back(2); });
    });
    // True means that nothing was left before the deadline, including the work that the first
    // piece posted while it ran.
    EXPECT_TRUE(QtMainExecutor::runQueuedWork(std::chrono::steady_clock::now() + std::chrono::minutes(1)));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    // Work that this loop can never run: posted to an executor of a thread that has ended.
    std::unique_ptr<QtMainExecutor> elsewhere;
    std::thread([&] { elsewhere = std::make_unique<QtMainExecutor>(); }).join();
    elsewhere->post([] {});
    const auto started = std::chrono::steady_clock::now();
    const auto cpuBefore = cpuTimeOfThisThread();
    // The queued piece cannot run, so the call lasts its full two seconds, yet may use at most a
    // tenth of that as CPU time.
    EXPECT_FALSE(QtMainExecutor::runQueuedWork(started + std::chrono::seconds(2)));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_LT(cpuTimeOfThisThread() - cpuBefore, std::chrono::milliseconds(200)) << "waited, not polled";
    // Destroying the executor takes its dropped work off the shared count.
    elsewhere.reset();
    EXPECT_EQ(QtMainExecutor::queuedWork(), 0U);
}

}  // namespace
}  // namespace nimbrel
