/*
 * Runs one coroutine through a sleep, a channel receive or an executor hop and checks that
 * cancelling its handle turns the wait into a CancellationError. The coroutine writes how it ended
 * into a shared World, and the tests step the World's executors by hand, so no real time or second
 * thread is involved. Each check ends by making sure that no sleeper or queued item is left
 * behind.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/concurrency/CancellationError.h"
#include "core/concurrency/Channel.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/concurrency/ResumeOn.h"
#include "core/concurrency/Task.h"
#include "core/time/ManualTimeSource.h"

namespace nimbrel {
namespace {

// Every kind of wait the kit offers fails with CancellationError when its task is cancelled, whether
// the cancellation comes while the task waits or before the wait starts.
enum class WaitKind { sleep, channel, hop };

const char* nameOf(WaitKind kind) {
    switch (kind) {
    case WaitKind::sleep:
        return "sleep";
    case WaitKind::channel:
        return "channel";
    case WaitKind::hop:
        return "hop";
    }
    // Reached only by a value outside the enumerators, since each of them returns from the switch.
    return "";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// WaitKind.
void PrintTo(WaitKind kind, std::ostream* stream) {
    *stream << nameOf(kind);
}

// main must be declared before channel, which is constructed with a reference to it.
struct World {
    ManualExecutor main;
    ManualExecutor other;
    ManualTimeSource time;
    Channel<int> channel{main, 4};
    TaskHandle handle;
    std::string outcome = "pending";
};

Task waitRecordingOutcome(World& world, WaitKind kind, bool cancelFirst) {
    // This hop hands control back to the test so that spawn can return and world.handle is
    // assigned before the body cancels through it.
    co_await resumeOn(world.main);
    if (cancelFirst) {
        world.handle.cancel();
    }
    try {
        if (kind == WaitKind::sleep) {
            co_await world.time.sleepUntil(MonotonicInstant::fromOrigin(Duration::seconds(1)));
        } else if (kind == WaitKind::channel) {
            co_await world.channel.next();
        } else {
            co_await resumeOn(world.other);
        }
        world.outcome = "finished";
    } catch (const CancellationError&) {
        world.outcome = "cancelled";
    }
}

void expectNothingParked(World& world) {
    EXPECT_EQ(world.time.pendingSleeperCount(), 0u);
    EXPECT_EQ(world.other.pendingCount(), 0u);
    EXPECT_EQ(world.main.pendingCount(), 0u);
}

class TaskCancellationTests : public ::testing::TestWithParam<WaitKind> {};

TEST_P(TaskCancellationTests, CancellingAWaitingTaskFailsItsWait) {
    World world;
    world.handle = spawn(waitRecordingOutcome(world, GetParam(), false));
    // Runs the first hop and leaves the task suspended in the wait under test, so the outcome is
    // still pending.
    world.main.runUntilIdle();
    EXPECT_EQ(world.outcome, "pending");

    world.handle.cancel();
    world.main.runUntilIdle();
    world.other.runUntilIdle();
    EXPECT_EQ(world.outcome, "cancelled");
    expectNothingParked(world);
}

TEST_P(TaskCancellationTests, AWaitStartedAfterCancellationFailsWithoutParking) {
    World world;
    world.channel.send(7);  // a waiting value does not rescue a cancelled receive
    world.handle = spawn(waitRecordingOutcome(world, GetParam(), true));
    // One item is enough: the hop resumes, the task cancels itself, the wait fails and the catch
    // block records it, all without suspending again.
    world.main.runOne();
    EXPECT_EQ(world.outcome, "cancelled");
    expectNothingParked(world);
}

INSTANTIATE_TEST_SUITE_P(EveryWait, TaskCancellationTests,
                         ::testing::Values(WaitKind::sleep, WaitKind::channel, WaitKind::hop),
                         [](const ::testing::TestParamInfo<WaitKind>& kind) {
                             // The returned text becomes part of the test name, so it must be
                             // unique and made of letters, digits or underscores.
                             return std::string(nameOf(kind.param));
                         });

}  // namespace
}  // namespace nimbrel
