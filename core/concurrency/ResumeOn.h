#pragma once

#include <coroutine>
#include <stop_token>

#include "core/concurrency/CancellationError.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/Task.h"

namespace nimbrel {

// `co_await resumeOn(executor)` moves the rest of the task onto the executor: the task suspends and
// continues when the executor runs it. Fails with CancellationError when the task is cancelled before
// the hop or while it waits for the executor (checked when the executor runs it).
class ResumeOn {
public:
    explicit ResumeOn(Executor& executor) noexcept : executor_(executor) {}

    bool await_ready() const noexcept { return false; }
    template <CancellablePromise Promise>
    bool await_suspend(std::coroutine_handle<Promise> caller) {
        token_ = caller.promise().stopToken();
        if (token_.stop_requested()) {
            return false;
        }
        // Nothing of this object is touched after posting: another thread may resume the task at once.
        executor_.post([caller] { caller.resume(); });
        return true;
    }
    void await_resume() const {
        if (token_.stop_requested()) {
            throw CancellationError();
        }
    }

private:
    Executor& executor_;
    std::stop_token token_;
};

inline ResumeOn resumeOn(Executor& executor) noexcept {
    return ResumeOn(executor);
}

}  // namespace nimbrel
