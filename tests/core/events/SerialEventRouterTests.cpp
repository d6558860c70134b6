/*
 * Drives the awaitable router with coroutines on a manual executor and compares the replies with
 * the state of the EventRouter behind it. A test spawns its tasks, runs the executor until idle
 * and then reads the results. The tasks write through pointers to the test's locals, so those
 * locals must outlive the tasks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/concurrency/CancellationError.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/concurrency/Task.h"
#include "core/events/SerialEventRouter.h"
#include "core/time/ManualTimeSource.h"
#include "tests/core/events/RouterFixture.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::eventID;
using testing_support::makeEvent;

HUDEvent timerEvent() {
    return makeEvent({1, HUDKind::timer, "timer.main", HUDPriority::normal});
}
HUDEvent mediaEvent() {
    return makeEvent({2, HUDKind::media, "media.nowplaying", HUDPriority::normal});
}

struct Replies {
    std::optional<HUDEvent> active;
    std::size_t pending = 0;
    RouterDiagnostics diagnostics;
    bool cancelled = false;
};

// Each request is awaited before the next one is made, so a request from another task can run
// between two of these.
Task showThenAsk(SerialEventRouter router, HUDEvent event, Replies* replies) {
    co_await router.noteMode(HUDMode::compact());
    co_await router.submit(std::move(event));
    replies->active = co_await router.activeEvent();
    replies->pending = co_await router.pendingCount();
    replies->diagnostics = co_await router.diagnosticsSnapshot();
}

// Turns the exception of a cancelled wait into a flag that the test can read after the task has
// ended.
Task submitOne(SerialEventRouter router, HUDEvent event, Replies* replies) {
    try {
        co_await router.submit(std::move(event));
    } catch (const CancellationError&) {
        replies->cancelled = true;
    }
}

class SerialEventRouterTests : public ::testing::Test {
protected:
    ManualTimeSource clock;
    ManualExecutor executor;
    // Shared with the router under test, so a test can inspect or drive the core directly without
    // going through a request.
    std::shared_ptr<EventRouter> core =
        std::make_shared<EventRouter>(clock, executor, PresentationPolicy::defaultPolicy());
    SerialEventRouter router{core, executor};
};

TEST_F(SerialEventRouterTests, runsRequestsOnItsExecutorInPostingOrderAndRepliesToTheWaitingTask) {
    Replies first;
    Replies second;
    TaskHandle firstTask = spawn(showThenAsk(router, timerEvent(), &first));
    TaskHandle secondTask = spawn(submitOne(router, mediaEvent(), &second));

    EXPECT_EQ(core->diagnosticsSnapshot(), RouterDiagnostics{});  // nothing runs inside the calls
    executor.runUntilIdle();

    // The media event was posted after the mode report and before the timer event, which waited for
    // that report: the media event is shown and the timer event waits.
    EXPECT_EQ(first.active, mediaEvent());
    EXPECT_EQ(first.pending, 1U);
    // Both events were submitted but one was presented, which leaves one pending.
    EXPECT_EQ(first.diagnostics.submitted, 2);
    EXPECT_EQ(first.diagnostics.presented, 1);
    EXPECT_FALSE(second.cancelled);
}

TEST_F(SerialEventRouterTests, aRequestOfACancelledTaskDoesNotRunAndItsWaitFails) {
    Replies replies;
    TaskHandle task = spawn(submitOne(router, timerEvent(), &replies));

    // The executor has not run yet, so the submit has had no chance to reach the core. Its wait
    // must fail, and the core must count nothing.
    task.cancel();
    executor.runUntilIdle();

    EXPECT_TRUE(replies.cancelled);
    EXPECT_EQ(core->diagnosticsSnapshot().submitted, 0);
    EXPECT_EQ(core->activeEvent(), std::nullopt);
}

// Reads a single output and then finishes; if the stream ends first, the vector stays empty.
Task readOneOutput(SerialEventRouter router, std::vector<RouterOutput>* read) {
    std::shared_ptr<EventRouter::OutputStream> stream = co_await router.outputs();
    if (auto output = co_await stream->next()) {
        read->push_back(std::move(*output));
    }
}

TEST_F(SerialEventRouterTests, handsOutTheOutputStreamThroughARequest) {
    std::vector<RouterOutput> read;
    TaskHandle reader = spawn(readOneOutput(router, &read));
    // Lets the reader obtain its stream before the core produces anything. The second run below
    // resumes it with the output.
    executor.runUntilIdle();

    core->noteMode(HUDMode::compact());
    core->submit(timerEvent());
    executor.runUntilIdle();

    EXPECT_EQ(read, std::vector<RouterOutput>{RouterOutput::present(timerEvent())});
}

}  // namespace
}  // namespace nimbrel
