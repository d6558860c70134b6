/*
 * Serves today's to-dos from the task list store through awaitable calls. Store callbacks are
 * turned into awaited results by AwaitedCompletion, on the main executor. A fetch checks that the
 * store is available, reads all it offers, then lets TaskListSelection pick today's tasks using
 * the wall clock and the injected midnight function. localNextMidnight() has the signature that
 * function needs.
 */
#include "app/todos/TaskListThingsProvider.h"

#include <ctime>
#include <utility>

#include "app/services/AwaitedCompletion.h"
#include "core/tasks/TaskListSelection.h"

namespace nimbrel {

TaskListThingsProvider::TaskListThingsProvider(std::shared_ptr<TaskListStoreClient> store, const WallClock& wallClock,
                                               NextMidnight nextMidnight, Executor& mainExecutor,
                                               WorkspaceClient& workspace)
    : store_(std::move(store)),
      wallClock_(wallClock),
      nextMidnight_(std::move(nextMidnight)),
      mainExecutor_(mainExecutor),
      workspace_(workspace) {}

bool TaskListThingsProvider::isInstalled() const {
    return store_->isAvailable();
}

MediaCall<ThingsFetchResult> TaskListThingsProvider::fetchToday() {
    // The coroutine holds its own reference, so the store lives across the suspension even if the
    // provider's is released.
    const std::shared_ptr<TaskListStoreClient> store = store_;
    if (!store->isAvailable()) {
        co_return ThingsFetchResult::of(ThingsFetchResult::Kind::notRunning);
    }
    auto read = AwaitedCompletion<TaskListStoreClient::Tasks>(
        mainExecutor_, [store](const std::stop_token&, auto done) { store->readTasks(std::move(done)); });
    const TaskListStoreClient::Tasks tasks = co_await read;
    if (!tasks) {
        // The store left meanwhile, or none of its lists could be read.
        co_return ThingsFetchResult::of(store->isAvailable() ? ThingsFetchResult::Kind::failed
                                                             : ThingsFetchResult::Kind::notRunning);
    }
    // The time is taken after the read, so a read that runs past midnight is judged by the new
    // day. One value serves both arguments, which keeps the moment and its midnight consistent.
    const WallInstant now = wallClock_.now();
    co_return ThingsFetchResult::list(TaskListSelection::today(*tasks, now, nextMidnight_(now)));
}

MediaCall<bool> TaskListThingsProvider::complete(std::string id) {
    const std::shared_ptr<TaskListStoreClient> store = store_;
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
    return store_->taskApplicationID();
}

WallInstant TaskListThingsProvider::localNextMidnight(WallInstant moment) {
    const std::time_t seconds = static_cast<std::time_t>(moment.sinceEpoch().wholeSeconds());
    std::tm local{};
    localtime_r(&seconds, &local);
    // mktime normalises an overflowing day: 31 January becomes day 32 and comes out as 1 February.
    local.tm_mday += 1;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // A negative value makes mktime work out whether daylight saving applies at that midnight,
    // which may differ from `moment`; a day of 23 or 25 hours thus still ends at local midnight.
    local.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&local);
    // If mktime fails, the end of the day is approximated as 24 hours after `moment`.
    return midnight == static_cast<std::time_t>(-1) ? moment + Duration::seconds(86'400)
                                                    : WallInstant::fromEpoch(Duration::seconds(midnight));
}

}  // namespace nimbrel
