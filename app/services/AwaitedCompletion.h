#pragma once

#include <coroutine>
#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

#include "core/concurrency/Executor.h"
#include "core/concurrency/Task.h"

namespace nimbrel {

// `co_await AwaitedCompletion<Value>(executor, start)` calls `start` with the awaiting task's stop
// token and a completion, and resumes the task on `executor` with the value the completion is given.
// `start` must call the completion exactly once, on any thread, also when the token asks to stop
// (with whatever value means "stopped"); the task stays parked until it does. Nothing is thrown.
template <typename Value>
class [[nodiscard]] AwaitedCompletion {
public:
    using Completion = std::function<void(Value)>;
    using Start = std::function<void(const std::stop_token&, Completion)>;

    AwaitedCompletion(Executor& resumeExecutor, Start start)
        : resumeExecutor_(resumeExecutor), start_(std::move(start)) {}

    bool await_ready() const noexcept { return false; }

    template <CancellablePromise Promise>
    void await_suspend(std::coroutine_handle<Promise> caller) {
        const std::stop_token token = caller.promise().stopToken();
        start_(token, [this, caller](Value value) {
            Executor& resume = resumeExecutor_;
            value_ = std::move(value);
            // Nothing of this object is touched after posting: the task may resume at once.
            resume.post([caller] { caller.resume(); });
        });
    }

    Value await_resume() { return std::move(*value_); }

private:
    Executor& resumeExecutor_;
    Start start_;
    std::optional<Value> value_;
};

}  // namespace nimbrel
