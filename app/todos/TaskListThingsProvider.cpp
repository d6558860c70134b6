#include "app/todos/TaskListThingsProvider.h"

#include <ctime>
#include <utility>

#include "app/services/AwaitedCompletion.h"
#include "core/tasks/TaskListSelection.h"

namespace nimbrel {

TaskListThingsProvider::TaskListThingsProvider(std::shared_ptr<EDSTaskListClient> store, const WallClock& wallClock,
                                               NextMidnight nextMidnight, Executor& mainExecutor,
                                               WorkspaceClient& workspace)
    : store_(std::move(store)),
      wallClock_(wallClock),
      nextMidnight_(std::move(nextMidnight)),
      mainExecutor_(mainExecutor),
      workspace_(workspace) {}

bool TaskListThingsProvider::isInstalled() const {
    return store_->isConnected();
}

MediaCall<ThingsFetchResult> TaskListThingsProvider::fetchToday() {
    const std::shared_ptr<EDSTaskListClient> store = store_;
    if (!store->isConnected()) {
        co_return ThingsFetchResult::of(ThingsFetchResult::Kind::notRunning);
    }
    auto read = AwaitedCompletion<EDSTaskListClient::Entries>(
        mainExecutor_, [store](const std::stop_token&, auto done) { store->fetch(std::move(done)); });
    const EDSTaskListClient::Entries entries = co_await read;
    if (!entries) {
        co_return ThingsFetchResult::of(ThingsFetchResult::Kind::failed);
    }
    const WallInstant now = wallClock_.now();
    co_return ThingsFetchResult::list(TaskListSelection::today(*entries, now, nextMidnight_(now)));
}

MediaCall<bool> TaskListThingsProvider::complete(std::string id) {
    const std::shared_ptr<EDSTaskListClient> store = store_;
    auto completion = AwaitedCompletion<bool>(
        mainExecutor_, [store, id](const std::stop_token&, auto done) { store->complete(id, std::move(done)); });
    const bool completed = co_await completion;
    co_return completed;
}

void TaskListThingsProvider::openToday() {
    if (const auto application = applicationID()) {
        workspace_.openApplication(*application);
    }
}

std::optional<std::string> TaskListThingsProvider::applicationID() const {
    return EDSTaskListClient::taskApplicationID();
}

WallInstant TaskListThingsProvider::localNextMidnight(WallInstant moment) {
    const std::time_t seconds = static_cast<std::time_t>(moment.sinceEpoch().wholeSeconds());
    std::tm local{};
    localtime_r(&seconds, &local);
    local.tm_mday += 1;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&local);
    return midnight == static_cast<std::time_t>(-1) ? moment + Duration::seconds(86'400)
                                                    : WallInstant::fromEpoch(Duration::seconds(midnight));
}

}  // namespace nimbrel
