/*
 * Fetching and completing both ask the workspace first whether the application runs, then await
 * one script on the runner and turn its outcome into a result. Opening takes another path: it
 * needs only an installed application and runs no script.
 */
#include "app/simulated/ScriptedToDoProvider.h"

#include <utility>
#include <variant>

#include "platform/simulated/ToDoScripts.h"

namespace nimbrel {

ScriptedToDoProvider::ScriptedToDoProvider(std::shared_ptr<ScriptExecuting> runner, WorkspaceClient& workspace,
                                           const WallClock& wallClock)
    : runner_(std::move(runner)), workspace_(workspace), wallClock_(wallClock) {}

bool ScriptedToDoProvider::isInstalled() const {
    return workspace_.isApplicationInstalled(std::string(ToDoScripts::applicationID));
}

bool ScriptedToDoProvider::isRunning() const {
    return workspace_.isApplicationRunning(std::string(ToDoScripts::applicationID));
}

std::optional<std::string> ScriptedToDoProvider::applicationID() const {
    return std::string(ToDoScripts::applicationID);
}

MediaCall<ToDoFetchResult> ScriptedToDoProvider::fetchToday() {
    if (!isRunning()) {
        co_return ToDoFetchResult::of(ToDoFetchResult::Kind::notRunning);
    }
    std::string script(ToDoScripts::todayScript());
    std::optional<std::string> cacheKey(ToDoScripts::todayCacheKey);
    // Read before the script goes out; taken after the await it would be late by the script's
    // running time, and the due times counted from it would shift by as much.
    const WallInstant sent = wallClock_.now();
    auto run = runner_->runString(std::move(script), std::move(cacheKey));
    const ScriptTextResult reply = co_await run;
    co_return ToDoScripts::fetchResult(reply, sent);
}

MediaCall<bool> ScriptedToDoProvider::complete(std::string id) {
    // An id that fails the check is never built into a command.
    if (!isRunning() || !ToDoScripts::isValidID(id)) {
        co_return false;
    }
    auto run = runner_->runIgnoringResult(ToDoScripts::completionCommand(id), std::nullopt);
    const ScriptResult<std::monostate> result = co_await run;
    co_return std::holds_alternative<std::monostate>(result);
}

bool ScriptedToDoProvider::openToday() {
    const std::string application(ToDoScripts::applicationID);
    if (!workspace_.isApplicationInstalled(application)) return false;
    workspace_.openApplication(application);
    return true;
}

}  // namespace nimbrel
