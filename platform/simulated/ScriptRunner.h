#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "core/concurrency/Executor.h"
#include "platform/simulated/ScriptEngine.h"
#include "platform/simulated/ScriptRun.h"

namespace nimbrel {

// What the players' providers (and the to-do provider) ask of a script runner. Each call is awaited
// in a task; its result arrives on the runner's reply executor.
class ScriptExecuting {
public:
    virtual ~ScriptExecuting() = default;

    // The reply's text form (none when it has none).
    virtual ScriptRun<std::optional<std::string>> runString(std::string script,
                                                            std::optional<std::string> cacheKey) = 0;
    // The reply's raw bytes (possibly empty).
    virtual ScriptRun<std::string> runData(std::string script, std::optional<std::string> cacheKey) = 0;
    // Success when the script ran without error.
    virtual ScriptRun<std::monostate> runIgnoringResult(std::string script, std::optional<std::string> cacheKey) = 0;

protected:
    ScriptExecuting() = default;
    ScriptExecuting(const ScriptExecuting&) = default;
    ScriptExecuting& operator=(const ScriptExecuting&) = default;
};

// Compiles and runs scripts on an engine, one at a time, on its own serial executor (never the main
// thread), and hands each result back on the reply executor. Every text is compiled inside a
// 3-second time-out block; a compiled script is kept under its cache key for the
// runner's life (the key alone then names the script: a later text under the same key is not
// looked at); a text without a key is compiled on every run. Cancellation is seen before compiling
// and before executing; a script under way is asked to stop (the engine ends what waits of its own it
// can). Destroying the runner stops every run, the one under way and those still queued, so that its
// executor's thread can be joined without waiting for a wake that may never come; stop() does the same
// for a runner that others still hold, and waits for its thread to fall quiet. Error -1743 is
// automationDenied; any other execution error keeps its number (-1 when the engine named none).
// Nothing is thrown. The executors must outlive the runs awaited on them.
class ScriptRunner final : public ScriptExecuting {
public:
    ScriptRunner(std::shared_ptr<ScriptEngine> engine, std::shared_ptr<Executor> runnerExecutor,
                 Executor& replyExecutor);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;
    ~ScriptRunner() override;

    // Stops every run for good, the one under way and those still queued, and returns once the runner's
    // executor has finished them, their replies posted to the reply executor: after it, the runner's
    // thread touches nothing of the caller's any more. A run awaited later never reaches that thread; it
    // answers `cancelled` on the reply executor. Call it on the reply executor's thread; it blocks
    // for at most the step of the script under way (the runner's executor must run work by itself).
    void stop();

    ScriptRun<std::optional<std::string>> runString(std::string script, std::optional<std::string> cacheKey) override;
    ScriptRun<std::string> runData(std::string script, std::optional<std::string> cacheKey) override;
    ScriptRun<std::monostate> runIgnoringResult(std::string script, std::optional<std::string> cacheKey) override;

private:
    // What the runs touch on the runner's executor; they hold it, so it outlives a runner that goes
    // while they are queued.
    struct Scripts {
        std::shared_ptr<ScriptEngine> engine;
        std::map<std::string, std::shared_ptr<CompiledScript>> compiled;
        std::stop_source shutdown;

        ScriptResult<ScriptReply> execute(const std::string& script, const std::optional<std::string>& cacheKey,
                                          const std::stop_token& token);
    };

    template <typename Value, typename Read>
    ScriptRun<Value> run(std::string script, std::optional<std::string> cacheKey, Read read);

    std::shared_ptr<Scripts> scripts_;
    std::shared_ptr<Executor> runnerExecutor_;
    Executor& replyExecutor_;
    // A run was made: stop() must wait for the runner's executor.
    bool runsMade_ = false;
};

}  // namespace nimbrel
