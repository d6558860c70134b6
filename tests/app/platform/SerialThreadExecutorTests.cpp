#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "platform/executors/SerialThreadExecutor.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/ProcessThreads.h"

namespace nimbrel {
namespace {

TEST(SerialThreadExecutor, RunsWorkInPostingOrderOnOneThreadOfItsOwn) {
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    {
        SerialThreadExecutor executor;
        for (int index = 0; index < 3; ++index) {
            executor.post([&, index] {
                order.push_back(index);
                ranOn.push_back(std::this_thread::get_id());
            });
        }
    }  // destroying it runs what was posted to its end

    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(ranOn.size(), 3u);
    EXPECT_NE(ranOn[0], std::this_thread::get_id());
    EXPECT_EQ(ranOn[1], ranOn[0]);
    EXPECT_EQ(ranOn[2], ranOn[0]);
}

TEST(SerialThreadExecutor, StartsItsThreadWithTheFirstWork) {
    const auto before = testing_support::threadsOfThisProcess();
    {
        const SerialThreadExecutor unused;
        EXPECT_EQ(testing_support::threadsOfThisProcess(), before) << "an executor never used costs no thread";
    }  // and ends with none to join

    SerialThreadExecutor executor;
    std::promise<void> ran;
    executor.post([&] { ran.set_value(); });
    ran.get_future().wait();
    EXPECT_EQ(testing_support::threadsOfThisProcess(), before + 1);
}

// A gate that posted work waits at until the test opens it.
class PostedWorkGate {
public:
    void open() { opened_.set_value(); }
    std::function<void()> waiting() {
        return [opened = opened_.get_future().share()] { opened.wait(); };
    }

private:
    std::promise<void> opened_;
};

TEST(SerialThreadExecutor, AWaitIsForTheWorkPostedBeforeItNotForWhatCameLater) {
    SerialThreadExecutor executor;
    executor.waitUntilRun(executor.lastPosted());  // nothing posted: nothing to wait for

    PostedWorkGate first;
    PostedWorkGate later;
    std::atomic<int> ran = 0;
    executor.post(first.waiting());
    const SerialThreadExecutor::Position marked = executor.postAt([&] { ++ran; });
    EXPECT_EQ(marked, executor.lastPosted());
    auto waiter = std::async(std::launch::async, [&] {
        executor.waitUntilRun(marked);
        return ran.load();
    });
    executor.post(later.waiting());
    executor.post([&] { ++ran; });
    EXPECT_FALSE(executor.waitUntilRun(marked, std::chrono::steady_clock::now() + std::chrono::milliseconds(50)))
        << "the first work still holds the thread";

    first.open();
    ASSERT_EQ(waiter.wait_for(std::chrono::minutes(1)), std::future_status::ready)
        << "the work posted after the mark holds no waiter";
    EXPECT_EQ(waiter.get(), 1);
    later.open();
    EXPECT_TRUE(
        executor.waitUntilRun(executor.lastPosted(), std::chrono::steady_clock::now() + std::chrono::minutes(1)));
    EXPECT_EQ(ran.load(), 2);
}

// The end's wait for the file writes: it lasts while the work goes on, longer than its bound for one piece
// of work, and ends at a piece that hangs, or at its deadline.
TEST(SerialThreadExecutor, AWaitWhileTheWorkGoesOnOutlastsItsBoundForOneWorkButNotAWorkThatHangs) {
    using namespace std::chrono_literals;
    SerialThreadExecutor executor;
    constexpr auto stall = 2s;
    for (int step = 0; step < 10; ++step)
        executor.post([] { std::this_thread::sleep_for(250ms); });
    EXPECT_TRUE(executor.waitUntilRun(executor.lastPosted(), stall, std::chrono::steady_clock::now() + 1min))
        << "ten pieces of a quarter second each";

    PostedWorkGate hanging;
    executor.post(hanging.waiting());
    EXPECT_FALSE(executor.waitUntilRun(executor.lastPosted(), 50ms, std::chrono::steady_clock::now() + 1min));
    EXPECT_FALSE(executor.waitUntilRun(executor.lastPosted(), 1min, std::chrono::steady_clock::now() + 50ms));
    hanging.open();
}

TEST(SerialThreadExecutor, OneWhoseThreadEndsWhenIdleHoldsNoThreadBetweenItsWork) {
    const auto before = testing_support::threadsOfThisProcess();
    SerialThreadExecutor executor(SerialThreadExecutor::ThreadLife::endedWhenIdle);
    std::vector<int> order;
    for (int round = 0; round < 3; ++round) {
        executor.post([&, round] { order.push_back(round); });
        executor.post([&, round] { order.push_back(round * 10); });
        executor.waitUntilRun(executor.lastPosted());
        // The thread says it ends before it is gone: give it the moment it takes.
        EXPECT_TRUE(testing_support::waitUntil([&] { return testing_support::threadsOfThisProcess() == before; }))
            << round;
    }
    EXPECT_EQ(order, (std::vector<int>{0, 0, 1, 10, 2, 20}));
}

}  // namespace
}  // namespace nimbrel
