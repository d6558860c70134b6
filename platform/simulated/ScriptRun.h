#pragma once

#include <coroutine>
#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

#include "core/concurrency/Executor.h"
#include "core/concurrency/Task.h"
#include "platform/simulated/ScriptRunError.h"

namespace nimbrel {

// One awaited script run: `co_await runner.runString(...)` hops to the runner's executor, runs the
// job there with the awaiting task's stop token, and resumes the task on the reply executor with the
// result. It never throws: a cancelled task gets the result the job made of its token. Once
// `runnerStopped` is requested (seen when the task awaits), the runner's executor gets nothing more: the
// job runs on the reply executor instead.
template <typename Value>
class [[nodiscard]] ScriptRun {
public:
    using Job = std::function<ScriptResult<Value>(const std::stop_token&)>;

    ScriptRun(Executor& runnerExecutor, Executor& replyExecutor, Job job, std::stop_token runnerStopped = {})
        : runnerExecutor_(runnerExecutor),
          replyExecutor_(replyExecutor),
          job_(std::move(job)),
          runnerStopped_(std::move(runnerStopped)) {}

    bool await_ready() const noexcept { return false; }

    template <CancellablePromise Promise>
    void await_suspend(std::coroutine_handle<Promise> caller) {
        std::stop_token token = caller.promise().stopToken();
        Executor& executor = runnerStopped_.stop_requested() ? replyExecutor_ : runnerExecutor_;
        executor.post([this, caller, token = std::move(token)] {
            Executor& reply = replyExecutor_;
            result_ = job_(token);
            // Nothing of this object is touched after posting: the task may resume at once.
            reply.post([caller] { caller.resume(); });
        });
    }

    ScriptResult<Value> await_resume() { return std::move(*result_); }

private:
    Executor& runnerExecutor_;
    Executor& replyExecutor_;
    Job job_;
    std::stop_token runnerStopped_;
    std::optional<ScriptResult<Value>> result_;
};

}  // namespace nimbrel
