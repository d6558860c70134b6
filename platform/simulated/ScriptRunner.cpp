/*
 * Runs scripts one after another on the runner's executor and turns each outcome into a value or a
 * ScriptRunError. The public run methods differ only in what they read from the reply; each goes
 * through run(), which wraps Scripts::execute in a job that starts when the ScriptRun is awaited.
 * Jobs share ownership of Scripts, which holds the engine, the compiled scripts and the shutdown
 * signal. The compiled map has no lock and relies on the jobs running serially.
 */
#include "platform/simulated/ScriptRunner.h"

#include <future>

#include "platform/simulated/ScriptText.h"

namespace nimbrel {

ScriptRunner::ScriptRunner(std::shared_ptr<ScriptEngine> engine, std::shared_ptr<Executor> runnerExecutor,
                           Executor& replyExecutor)
    : scripts_(std::make_shared<Scripts>(Scripts{.engine = std::move(engine), .compiled = {}, .shutdown = {}})),
      runnerExecutor_(std::move(runnerExecutor)),
      replyExecutor_(replyExecutor) {}

ScriptRunner::~ScriptRunner() {
    // Only asks, without waiting: jobs still queued hold Scripts themselves and end as cancelled
    // when their turn comes.
    scripts_->shutdown.request_stop();
}

void ScriptRunner::stop() {
    // Comes before the marker is posted, so that queued runs ahead of it end quickly instead of
    // executing their scripts.
    scripts_->shutdown.request_stop();
    if (!runsMade_) {
        return;  // nothing was ever handed to the executor, which may then never start its thread
    }
    // The executor is serial: once this runs, every run handed to it before has ended and posted its reply.
    const auto quiet = std::make_shared<std::promise<void>>();
    std::future<void> reached = quiet->get_future();
    // The job shares ownership of the promise, so set_value can finish even if the waiting thread
    // wakes and leaves first.
    runnerExecutor_->post([quiet] { quiet->set_value(); });
    reached.wait();
}

ScriptResult<ScriptReply> ScriptRunner::Scripts::execute(const std::string& script,
                                                         const std::optional<std::string>& cacheKey,
                                                         const std::stop_token& runToken) {
    // The run stops when its task is cancelled or when the runner goes.
    std::stop_source stop;
    // A stop_callback whose token is already stopped fires in its constructor, so earlier requests
    // are seen by the check below. Both callbacks are declared after the stop source they refer to
    // and are therefore destroyed before it.
    const std::stop_callback onCancel(runToken, [&stop] { stop.request_stop(); });
    const std::stop_callback onShutdown(shutdown.get_token(), [&stop] { stop.request_stop(); });
    const std::stop_token token = stop.get_token();
    // After shutdown, jobs run on the reply executor; returning here keeps them away from the
    // engine and the unlocked map.
    if (token.stop_requested()) {
        return ScriptRunError::cancelled();
    }
    std::shared_ptr<CompiledScript> compiledScript;
    if (cacheKey) {
        if (const auto found = compiled.find(*cacheKey); found != compiled.end()) {
            compiledScript = found->second;
        }
    }
    if (!compiledScript) {
        compiledScript = engine->compile(timeBounded(script));
        // A failed compilation is not stored, so the next run under the same key tries again.
        if (!compiledScript) {
            return ScriptRunError::compilationFailed();
        }
        if (cacheKey) {
            compiled.emplace(*cacheKey, compiledScript);
        }
    }
    // Compiling may have taken a while. A run cancelled here leaves its compiled script in the map
    // for the next one.
    if (token.stop_requested()) {
        return ScriptRunError::cancelled();
    }
    auto execution = compiledScript->execute(token);
    if (auto* reply = std::get_if<ScriptReply>(&execution)) {
        return std::move(*reply);
    }
    return ScriptRunError::ofExecutionError(std::get<ScriptFailure>(execution).errorNumber);
}

template <typename Value, typename Read>
ScriptRun<Value> ScriptRunner::run(std::string script, std::optional<std::string> cacheKey, Read read) {
    // Set when a run is made, not when it is awaited, so stop() may wait for an executor that
    // received no job. It is a plain bool: make runs and call stop() on the same thread.
    runsMade_ = true;
    return ScriptRun<Value>(
        *runnerExecutor_, replyExecutor_,
        [scripts = scripts_, script = std::move(script), cacheKey = std::move(cacheKey),
         read](const std::stop_token& token) -> ScriptResult<Value> {
            // The job captures the shared Scripts rather than the runner, which may be gone by
            // now.
            auto result = scripts->execute(script, cacheKey, token);
            if (auto* reply = std::get_if<ScriptReply>(&result)) {
                return read(std::move(*reply));
            }
            return std::get<ScriptRunError>(result);
        },
        scripts_->shutdown.get_token());
}

ScriptRun<std::optional<std::string>> ScriptRunner::runString(std::string script, std::optional<std::string> cacheKey) {
    // A reply without a text form is still a success, holding an empty optional; failures arrive
    // as ScriptRunError.
    return run<std::optional<std::string>>(std::move(script), std::move(cacheKey),
                                           [](ScriptReply reply) { return std::move(reply.text); });
}

ScriptRun<std::string> ScriptRunner::runData(std::string script, std::optional<std::string> cacheKey) {
    return run<std::string>(std::move(script), std::move(cacheKey),
                            [](ScriptReply reply) { return std::move(reply.data); });
}

ScriptRun<std::monostate> ScriptRunner::runIgnoringResult(std::string script, std::optional<std::string> cacheKey) {
    return run<std::monostate>(std::move(script), std::move(cacheKey),
                               [](const ScriptReply&) { return std::monostate{}; });
}

}  // namespace nimbrel
