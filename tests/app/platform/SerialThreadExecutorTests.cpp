#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/SerialThreadExecutor.h"

namespace nimbrel {
namespace {

std::ptrdiff_t threadsOfThisProcess() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
}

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
    const auto before = threadsOfThisProcess();
    {
        const SerialThreadExecutor unused;
        EXPECT_EQ(threadsOfThisProcess(), before) << "an executor never used costs no thread";
    }  // and ends with none to join

    SerialThreadExecutor executor;
    std::promise<void> ran;
    executor.post([&] { ran.set_value(); });
    ran.get_future().wait();
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
}

TEST(SerialThreadExecutor, WaitingUntilIdleEndsOnceThePostedWorkHasRun) {
    SerialThreadExecutor executor;
    executor.waitUntilIdle();  // nothing posted: nothing to wait for

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> ran = 0;
    executor.post([&] {
        released.wait();
        ++ran;
    });
    executor.post([&] { ++ran; });
    auto waiter = std::async(std::launch::async, [&] {
        executor.waitUntilIdle();
        return ran.load();
    });
    release.set_value();
    EXPECT_EQ(waiter.get(), 2);
}

}  // namespace
}  // namespace nimbrel
