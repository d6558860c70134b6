/*
 * Covers the life of a coroutine Task: it stays idle until spawn starts it, runs on the caller up
 * to its first wait, and then continues wherever that wait resumes it. The TaskHandle from spawn
 * owns the running work, so losing the handle cancels it unless it was detached first.
 * Hand-stepped executors and a manual clock decide when each step happens, and small coroutines
 * record what they saw in logs or strings. The last tests follow exceptions that leave a task.
 */
#include "core/concurrency/Task.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/concurrency/CancellationError.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/concurrency/ResumeOn.h"
#include "core/time/ManualTimeSource.h"

namespace nimbrel {
namespace {

using Log = std::vector<std::string>;

Task hopTwice(Executor& first, Executor& second, Log& log) {
    log.push_back("started");
    co_await resumeOn(first);
    log.push_back("on first");
    co_await resumeOn(second);
    log.push_back("on second");
}

TEST(TaskTests, RunsUntilItsFirstWaitThenContinuesWhereTheWaitResumesIt) {
    ManualExecutor first;
    ManualExecutor second;
    Log log;
    const TaskHandle handle = spawn(hopTwice(first, second, log));
    EXPECT_EQ(log, Log{"started"});
    // Nothing is queued on second yet, because the task reaches that hop after first has resumed
    // it.
    EXPECT_EQ(second.runUntilIdle(), 0u);

    EXPECT_EQ(first.runUntilIdle(), 1u);
    EXPECT_EQ(log, (Log{"started", "on first"}));
    EXPECT_EQ(second.runUntilIdle(), 1u);
    EXPECT_EQ(log, (Log{"started", "on first", "on second"}));
}

// The two ids separate the thread that wakes the sleeper from the one that runs the code after the
// hop.
Task sleepThenHop(ManualTimeSource& time, Executor& main, std::thread::id& resumedOn, std::thread::id& continuedOn) {
    co_await time.sleepUntil(MonotonicInstant::fromOrigin(Duration::seconds(1)));
    resumedOn = std::this_thread::get_id();
    co_await resumeOn(main);
    continuedOn = std::this_thread::get_id();
}

TEST(TaskTests, HopBringsWorkResumedOnAnotherThreadBackToTheMainExecutor) {
    ManualTimeSource time;
    ManualExecutor main;
    std::thread::id resumedOn;
    std::thread::id continuedOn;
    const TaskHandle handle = spawn(sleepThenHop(time, main, resumedOn, continuedOn));

    std::thread other([&time] { time.advance(Duration::seconds(1)); });
    // Read before join, since a joined std::thread reports an empty id.
    const std::thread::id otherID = other.get_id();
    other.join();
    EXPECT_EQ(resumedOn, otherID);
    // A default id matches no thread, so this shows that the code after the hop is still waiting
    // in main's queue.
    EXPECT_EQ(continuedOn, std::thread::id());

    EXPECT_EQ(main.runUntilIdle(), 1u);
    EXPECT_EQ(continuedOn, std::this_thread::get_id());
}

Task sleepRecordingOutcome(ManualTimeSource& time, std::string& outcome) {
    try {
        co_await time.sleepUntil(MonotonicInstant::fromOrigin(Duration::seconds(1)));
        outcome = "woke";
    } catch (const CancellationError&) {
        outcome = "cancelled";
    }
}

// One way of treating a handle, with the text the sleeping task should have recorded afterwards.
struct HandleCase {
    const char* name;
    void (*act)(TaskHandle& handle);
    const char* outcome;
};

TEST(TaskTests, HandleCancelsWhenDestroyedOrReplacedButNotWhenDetached) {
    const HandleCase cases[] = {
        {"cancel", [](TaskHandle& handle) { handle.cancel(); }, "cancelled"},
        {"destroy", [](TaskHandle& handle) { const TaskHandle dropped(std::move(handle)); }, "cancelled"},
        {"replace", [](TaskHandle& handle) { handle = TaskHandle(); }, "cancelled"},
        {"detach", [](TaskHandle& handle) { handle.detach(); }, "woke"},
    };
    for (const HandleCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ManualTimeSource time;
        std::string outcome;
        TaskHandle handle = spawn(sleepRecordingOutcome(time, outcome));
        testCase.act(handle);
        // Moves the clock to the sleeper's deadline. A detached task wakes here and records woke;
        // in the other three cases the sleep has already been cancelled, so the outcome stays
        // cancelled.
        time.advance(Duration::seconds(1));
        EXPECT_EQ(outcome, testCase.outcome);
        EXPECT_EQ(time.pendingSleeperCount(), 0u);
    }
}

Task readStopToken(Executor& executor, Log& log) {
    const std::stop_token before = co_await currentStopToken();
    log.push_back(before.stop_requested() ? "stopped" : "running");
    try {
        co_await resumeOn(executor);
    } catch (const CancellationError&) {
        log.push_back("hop failed");
    }
    // Asking for the token still works after cancellation, unlike the hop above, which throws.
    const std::stop_token after = co_await currentStopToken();
    log.push_back(after.stop_requested() ? "stopped" : "running");
}

TEST(TaskTests, TaskSeesItsOwnCancellationThroughItsStopToken) {
    ManualExecutor executor;
    Log log;
    TaskHandle handle = spawn(readStopToken(executor, log));
    handle.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(log, (Log{"running", "hop failed", "stopped"}));
}

// Logs its own destruction, which reveals when the coroutine frame holding it is freed.
struct LifeProbe {
    explicit LifeProbe(Log& log) : log_(&log) {}
    // The source gives up its log pointer, so however often the probe is moved on its way into the
    // frame, one entry is written in total.
    LifeProbe(LifeProbe&& other) noexcept : log_(std::exchange(other.log_, nullptr)) {}
    LifeProbe& operator=(LifeProbe&&) = delete;
    ~LifeProbe() {
        if (log_ != nullptr) {
            log_->push_back("frame gone");
        }
    }
    Log* log_;
};

// The probe is taken by value so that it lives in the coroutine frame and is destroyed along with
// it.
Task recordIfRun([[maybe_unused]] LifeProbe probe, Log& log) {
    log.push_back("ran");
    co_return;
}

TEST(TaskTests, ATaskThatIsNeverSpawnedNeverRunsAndFreesItsFrame) {
    Log log;
    { const Task task = recordIfRun(LifeProbe(log), log); }
    // The missing "ran" entry shows that creating a task does not start its body.
    EXPECT_EQ(log, Log{"frame gone"});
}

Task throwAfterHop(Executor& executor, bool cancellation) {
    // Hopping first makes the exception escape while the executor runs the task, not inside spawn.
    co_await resumeOn(executor);
    if (cancellation) {
        throw CancellationError();
    }
    throw std::runtime_error("disk on fire");
}

// recordUnhandled is a plain function without captures, so its messages need storage reachable
// from anywhere. The vector outlives a single test and has to be cleared before use.
std::vector<std::string>& reported() {
    static std::vector<std::string> messages;
    return messages;
}

// Being noexcept, this ends the program if the exception does not derive from std::exception.
void recordUnhandled(std::exception_ptr exception) noexcept {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        reported().push_back(error.what());
    }
}

TEST(TaskTests, EscapingExceptionsOtherThanCancellationReachTheHandler) {
    reported().clear();
    // The previous handler is kept and put back below, so later tests do not report into this
    // recorder.
    const auto previous = setUnhandledTaskExceptionHandler(&recordUnhandled);
    ManualExecutor executor;
    spawn(throwAfterHop(executor, true)).detach();
    spawn(throwAfterHop(executor, false)).detach();
    executor.runUntilIdle();
    setUnhandledTaskExceptionHandler(previous);
    // Two tasks threw, but the CancellationError was dropped without a report, which leaves one
    // message.
    EXPECT_EQ(reported(), std::vector<std::string>{"disk on fire"});
}

// The statement runs in a child process, whose error output must contain the exception's message.
// This relies on the default handler being in place.
TEST(TaskDeathTest, AnEscapingExceptionTerminatesByDefault) {
    EXPECT_DEATH(
        {
            ManualExecutor executor;
            spawn(throwAfterHop(executor, false)).detach();
            executor.runUntilIdle();
        },
        "disk on fire");
}

}  // namespace
}  // namespace nimbrel
