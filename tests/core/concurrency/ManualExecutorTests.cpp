/*
 * Checks that ManualExecutor holds posted work in order and runs it when the test asks, one item
 * at a time or until the queue is empty.
 */
#include "core/concurrency/ManualExecutor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(ManualExecutorTests, RunsWorkInPostingOrderOnlyWhenAsked) {
    ManualExecutor executor;
    std::vector<std::string> log;
    executor.post([&] { log.push_back("a"); });
    executor.post([&] {
        log.push_back("b");
        executor.post([&] { log.push_back("posted by b"); });
    });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(executor.pendingCount(), 2u);

    EXPECT_TRUE(executor.runOne());
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    // Returns 2 because b posts a further item while it runs, and draining goes on until that one
    // has run too.
    EXPECT_EQ(executor.runUntilIdle(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "posted by b"}));
    EXPECT_EQ(executor.pendingCount(), 0u);
    EXPECT_FALSE(executor.runOne());
}

}  // namespace
}  // namespace nimbrel
