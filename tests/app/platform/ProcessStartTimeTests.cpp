#include <gtest/gtest.h>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/unix/ProcessStartTime.h"

namespace nimbrel {
namespace {

// This process began before a child it forks, which began no later than the tick that runs once it is
// there; a process that has gone has no start.
TEST(ProcessStartTime, TellsWhenProcessesBeganOnTheClockThatRunsNow) {
    const std::optional<std::int64_t> self = ProcessStartTime::of(::getpid());
    ASSERT_TRUE(self);
    const std::int64_t beforeTheChild = ProcessStartTime::now();
    EXPECT_LE(*self, beforeTheChild);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        char byte = 0;
        ::close(ready[1]);
        [[maybe_unused]] const auto released = ::read(ready[0], &byte, 1);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ::close(ready[0]);
    const std::optional<std::int64_t> childBegan = ProcessStartTime::of(child);
    const std::int64_t afterTheChild = ProcessStartTime::now();
    ASSERT_TRUE(childBegan);
    EXPECT_GE(*childBegan, beforeTheChild);
    EXPECT_LE(*childBegan, afterTheChild);

    ::close(ready[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(ProcessStartTime::of(child), std::nullopt);
}

}  // namespace
}  // namespace nimbrel
