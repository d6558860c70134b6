/*
 * Runs AppleScript text on a runner executor and hands back typed results as AppleScriptRun
 * values. The public run methods differ only in the part of the reply they keep; all go through
 * run(), whose work calls Scripts::execute() to look up or compile the script and execute it.
 * Engine, compiled scripts and shutdown source sit in one shared Scripts, which each run's work
 * holds, so it stays valid after the runner is gone.
 */
#include "app/services/AppleScriptRunner.h"

#include <future>

#include "core/media/AppleScriptText.h"

namespace nimbrel {

AppleScriptRunner::AppleScriptRunner(std::shared_ptr<AppleScriptEngine> engine,
                                     std::shared_ptr<Executor> runnerExecutor, Executor& replyExecutor)
    : scripts_(std::make_shared<Scripts>(Scripts{.engine = std::move(engine), .compiled = {}, .shutdown = {}})),
      runnerExecutor_(std::move(runnerExecutor)),
      replyExecutor_(replyExecutor) {}

AppleScriptRunner::~AppleScriptRunner() {
    scripts_->shutdown.request_stop();
}

// Must not be called from the runner executor itself: the wait would block the very queue that has
// to run the marker.
void AppleScriptRunner::stop() {
    scripts_->shutdown.request_stop();
    // The executor is serial: once this runs, every run handed to it before has ended and posted its reply.
    const auto quiet = std::make_shared<std::promise<void>>();
    std::future<void> reached = quiet->get_future();
    runnerExecutor_->post([quiet] { quiet->set_value(); });
    reached.wait();
}

AppleScriptResult<AppleScriptReply> AppleScriptRunner::Scripts::execute(const std::string& script,
                                                                        const std::optional<std::string>& cacheKey,
                                                                        const std::stop_token& runToken) {
    // The run stops when its task is cancelled or when the runner goes.
    std::stop_source stop;
    // A callback made on a token that has already stopped runs at once, so a run cancelled while
    // queued is caught by the check below. Both are declared after `stop` and so are destroyed
    // before it, which their captured reference needs.
    const std::stop_callback onCancel(runToken, [&stop] { stop.request_stop(); });
    const std::stop_callback onShutdown(shutdown.get_token(), [&stop] { stop.request_stop(); });
    const std::stop_token token = stop.get_token();
    if (token.stop_requested()) {
        return AppleScriptRunError::cancelled();
    }
    std::shared_ptr<CompiledAppleScript> compiledScript;
    if (cacheKey) {
        // The key alone decides: a hit executes the script compiled earlier without looking at the
        // new text, so one key must stand for one text. The map has no lock and relies on the runs
        // being serial.
        if (const auto found = compiled.find(*cacheKey); found != compiled.end()) {
            compiledScript = found->second;
        }
    }
    if (!compiledScript) {
        compiledScript = engine->compile(timeBounded(script));
        if (!compiledScript) {
            return AppleScriptRunError::compilationFailed();
        }
        // Reached only after a successful compile, so a script that failed is compiled again by
        // the next run with its key.
        if (cacheKey) {
            compiled.emplace(*cacheKey, compiledScript);
        }
    }
    // Compiling takes no token, so a stop that came meanwhile is noticed here, before the script
    // is executed.
    if (token.stop_requested()) {
        return AppleScriptRunError::cancelled();
    }
    auto execution = compiledScript->execute(token);
    if (auto* reply = std::get_if<AppleScriptReply>(&execution)) {
        return std::move(*reply);
    }
    return AppleScriptRunError::ofExecutionError(std::get<AppleScriptFailure>(execution).errorNumber);
}

template <typename Value, typename Read>
AppleScriptRun<Value> AppleScriptRunner::run(std::string script, std::optional<std::string> cacheKey, Read read) {
    return AppleScriptRun<Value>(
        *runnerExecutor_, replyExecutor_,
        [scripts = scripts_, script = std::move(script), cacheKey = std::move(cacheKey),
         read](const std::stop_token& token) -> AppleScriptResult<Value> {
            auto result = scripts->execute(script, cacheKey, token);
            if (auto* reply = std::get_if<AppleScriptReply>(&result)) {
                return read(std::move(*reply));
            }
            // Errors pass through unchanged; `read` sees only a real reply.
            return std::get<AppleScriptRunError>(result);
        },
        scripts_->shutdown.get_token());
}

AppleScriptRun<std::optional<std::string>> AppleScriptRunner::runString(std::string script,
                                                                        std::optional<std::string> cacheKey) {
    return run<std::optional<std::string>>(std::move(script), std::move(cacheKey),
                                           [](AppleScriptReply reply) { return std::move(reply.text); });
}

AppleScriptRun<std::string> AppleScriptRunner::runData(std::string script, std::optional<std::string> cacheKey) {
    return run<std::string>(std::move(script), std::move(cacheKey),
                            [](AppleScriptReply reply) { return std::move(reply.data); });
}

AppleScriptRun<std::monostate> AppleScriptRunner::runIgnoringResult(std::string script,
                                                                    std::optional<std::string> cacheKey) {
    return run<std::monostate>(std::move(script), std::move(cacheKey),
                               [](const AppleScriptReply&) { return std::monostate{}; });
}

}  // namespace nimbrel
