/*
 * Reaches the to-do application by running scripts and asks the workspace whether it is installed
 * or running. Reading and completing need a running application and give up before any script is
 * sent; opening needs only an installed one. ThingsScripts builds the script text and interprets
 * the reply to a fetch.
 */
#include "app/todos/ThingsProvider.h"

#include <utility>
#include <variant>

#include "core/tasks/ThingsScripts.h"

namespace nimbrel {

ThingsProvider::ThingsProvider(std::shared_ptr<AppleScriptExecuting> runner, WorkspaceClient& workspace,
                               const WallClock& wallClock)
    : runner_(std::move(runner)), workspace_(workspace), wallClock_(wallClock) {}

bool ThingsProvider::isInstalled() const {
    return workspace_.isApplicationInstalled(std::string(ThingsScripts::bundleIdentifier));
}

bool ThingsProvider::isRunning() const {
    return workspace_.isApplicationRunning(std::string(ThingsScripts::bundleIdentifier));
}

std::optional<std::string> ThingsProvider::applicationID() const {
    return std::string(ThingsScripts::bundleIdentifier);
}

MediaCall<ThingsFetchResult> ThingsProvider::fetchToday() {
    if (!isRunning()) {
        co_return ThingsFetchResult::of(ThingsFetchResult::Kind::notRunning);
    }
    std::string script(ThingsScripts::todayScript());
    std::optional<std::string> cacheKey(ThingsScripts::todayCacheKey);
    // Taken before the script goes out, so the reply is interpreted against the moment of asking,
    // however long the answer takes.
    const WallInstant sent = wallClock_.now();
    auto run = runner_->runString(std::move(script), std::move(cacheKey));
    const AppleScriptTextResult reply = co_await run;
    co_return ThingsScripts::fetchResult(reply, sent);
}

MediaCall<bool> ThingsProvider::complete(std::string id) {
    // The id becomes part of the command's text, so one that isValidID() rejects is refused before
    // a command is built.
    if (!isRunning() || !ThingsScripts::isValidID(id)) {
        co_return false;
    }
    auto run = runner_->runIgnoringResult(ThingsScripts::completionCommand(id), std::nullopt);
    const AppleScriptResult<std::monostate> result = co_await run;
    // The result carries no value on success, so holding monostate is the whole test; any other
    // alternative counts as failure.
    co_return std::holds_alternative<std::monostate>(result);
}

bool ThingsProvider::openToday() {
    const std::string application(ThingsScripts::bundleIdentifier);
    if (!workspace_.isApplicationInstalled(application)) return false;
    workspace_.openApplication(application);
    return true;
}

}  // namespace nimbrel
