#pragma once

#include <coroutine>
#include <memory>
#include <stop_token>

#include "core/concurrency/CancellationError.h"
#include "core/concurrency/Task.h"
#include "core/time/Duration.h"
#include "core/time/MonotonicInstant.h"

namespace nimbrel {

// One wait on a time source, made by the source for one `co_await`.
class SleepWait {
public:
    virtual ~SleepWait() = default;
    // Parks the caller until the deadline or the cancellation of the token, whichever comes first, and
    // returns true; returns false when the wait ends at once (deadline reached or already cancelled).
    virtual bool park(std::coroutine_handle<> caller, std::stop_token token) = 0;
    // Called when the caller continues: removes the cancellation handler. True when the wait failed
    // because of cancellation.
    virtual bool finish() = 0;
};

// The awaitable of TimeSource::sleepUntil and sleepFor, usable inside a Task.
class [[nodiscard]] Sleep {
public:
    explicit Sleep(std::unique_ptr<SleepWait> wait) noexcept : wait_(std::move(wait)) {}

    bool await_ready() const noexcept { return false; }
    template <CancellablePromise Promise>
    bool await_suspend(std::coroutine_handle<Promise> caller) {
        return wait_->park(caller, caller.promise().stopToken());
    }
    void await_resume() const {
        if (wait_->finish()) {
            throw CancellationError();
        }
    }

private:
    std::unique_ptr<SleepWait> wait_;
};

// The monotonic clock that time-dependent code reads and sleeps on. Shared between threads.
// Its instants are measured from the source's own origin: instants of different sources, or of one
// source in different runs, are not comparable.
class TimeSource {
public:
    virtual ~TimeSource() = default;

    virtual MonotonicInstant now() const = 0;
    // `co_await source.sleepUntil(deadline)` suspends the task until the source's time has reached the
    // deadline; fails with CancellationError when the task is cancelled first.
    virtual Sleep sleepUntil(MonotonicInstant deadline) = 0;
    // Reads now() once and sleeps until now() + duration (a sum past the latest instant never ends).
    Sleep sleepFor(Duration duration) { return sleepUntil(now().saturatingAdd(duration)); }

protected:
    TimeSource() = default;
    TimeSource(const TimeSource&) = default;
    TimeSource& operator=(const TimeSource&) = default;
};

}  // namespace nimbrel
