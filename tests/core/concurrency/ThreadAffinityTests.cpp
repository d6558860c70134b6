/*
 * Checks that a thread affinity accepts calls from its creating thread and, in debug builds, ends
 * the program on any other.
 */
#include "core/concurrency/ThreadAffinity.h"

#include <thread>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(ThreadAffinityDeathTest, CheckEndsTheProgramOnAnotherThreadOnly) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check exists in debug builds only";
#else
    // This style starts the test binary afresh for the child, which suits a statement that creates
    // a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ThreadAffinity affinity("HUDStore");
    affinity.check();
    EXPECT_DEATH(std::thread([&] { affinity.check(); }).join(),
                 "HUDStore was used on a thread other than the one that created it");
#endif
}

}  // namespace
}  // namespace nimbrel
