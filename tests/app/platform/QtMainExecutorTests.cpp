#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/QtMainExecutor.h"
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

}  // namespace
}  // namespace nimbrel
