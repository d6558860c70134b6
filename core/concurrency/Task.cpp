/*
 * Carries a coroutine from creation to its end. A Task owns the suspended frame until spawn()
 * takes it over; from then on the frame frees itself, and the TaskHandle shares only the stop
 * source. An exception that leaves the body is either swallowed as a cancellation or passed to one
 * process-wide handler.
 */
#include "core/concurrency/Task.h"

#include <atomic>

#include "core/concurrency/CancellationError.h"

namespace nimbrel {

namespace {

// Rethrowing inside a noexcept function terminates, and the runtime prints the exception's type and
// message on the way out.
void terminateWithException(std::exception_ptr exception) noexcept {
    std::rethrow_exception(exception);
}

std::atomic<UnhandledTaskExceptionHandler> unhandledHandler{&terminateWithException};

}  // namespace

void Task::promise_type::unhandled_exception() const noexcept {
    try {
        // Runs while the escaped exception is being handled, so a bare throw raises it again to be
        // sorted by type.
        throw;
    } catch (const CancellationError&) {
        // A cancelled task ends here, as intended.
    } catch (...) {
        unhandledHandler.load()(std::current_exception());
    }
}

Task::Task(Task&& other) noexcept : coroutine_(std::exchange(other.coroutine_, nullptr)) {}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (coroutine_) {
            coroutine_.destroy();
        }
        coroutine_ = std::exchange(other.coroutine_, nullptr);
    }
    return *this;
}

Task::~Task() {
    if (coroutine_) {
        coroutine_.destroy();
    }
}

// The source moved from is left without stop state, so its destructor cancels nothing.
TaskHandle::TaskHandle(TaskHandle&& other) noexcept
    : stopSource_(std::exchange(other.stopSource_, std::stop_source(std::nostopstate))) {}

TaskHandle& TaskHandle::operator=(TaskHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        stopSource_ = std::exchange(other.stopSource_, std::stop_source(std::nostopstate));
    }
    return *this;
}

TaskHandle::~TaskHandle() {
    cancel();
}

void TaskHandle::cancel() noexcept {
    stopSource_.request_stop();
}

void TaskHandle::detach() noexcept {
    stopSource_ = std::stop_source(std::nostopstate);
}

TaskHandle spawn(Task task) {
    const auto coroutine = std::exchange(task.coroutine_, nullptr);
    // Copied out before resume(): a body that finishes without suspending has already destroyed
    // its promise when resume() returns.
    TaskHandle handle(coroutine.promise().stopSource_);
    coroutine.resume();
    return handle;
}

UnhandledTaskExceptionHandler setUnhandledTaskExceptionHandler(UnhandledTaskExceptionHandler handler) noexcept {
    return unhandledHandler.exchange(handler ? handler : &terminateWithException);
}

}  // namespace nimbrel
