#include "app/todos/TaskListToDoProvider.h"

#include <atomic>
#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

#include "app/services/AwaitedCompletion.h"
#include "core/concurrency/CancellationError.h"
#include "core/tasks/TaskListSelection.h"

namespace nimbrel {

namespace {

// A read of the store answered once: by the store, or with no tasks as soon as whoever asked stops, so that
// a read the store never answers (a store that keeps restarting, one that ends with the program) leaves no
// task parked on it. The store's answer after a stop is dropped.
class StoppableRead {
public:
    using Done = std::function<void(TaskListStoreClient::Tasks)>;

    static void start(TaskListStoreClient& store, const std::stop_token& token, Done done) {
        const auto read = std::make_shared<StoppableRead>(std::move(done));
        read->onStop_.emplace(token, [raw = read.get()] { raw->answer(std::nullopt); });
        store.readTasks([read](TaskListStoreClient::Tasks tasks) {
            read->answer(std::move(tasks));
            read->onStop_.reset();
        });
    }

    explicit StoppableRead(Done done) : done_(std::move(done)) {}

private:
    void answer(TaskListStoreClient::Tasks tasks) {
        if (!answered_.exchange(true)) done_(std::move(tasks));
    }

    Done done_;
    std::atomic<bool> answered_ = false;
    std::optional<std::stop_callback<std::function<void()>>> onStop_;
};

}  // namespace

TaskListToDoProvider::TaskListToDoProvider(std::shared_ptr<TaskListStoreClient> store, TaskDueClock dueClock,
                                           Executor& mainExecutor, WorkspaceClient& workspace)
    : store_(std::move(store)), dueClock_(std::move(dueClock)), mainExecutor_(mainExecutor), workspace_(workspace) {}

bool TaskListToDoProvider::isInstalled() const {
    return store_->isAvailable();
}

MediaCall<ToDoFetchResult> TaskListToDoProvider::fetchToday() {
    const std::shared_ptr<TaskListStoreClient> store = store_;
    if (!store->isAvailable()) {
        co_return ToDoFetchResult::of(ToDoFetchResult::Kind::notRunning);
    }
    auto read = AwaitedCompletion<TaskListStoreClient::Tasks>(
        mainExecutor_,
        [store](const std::stop_token& token, auto done) { StoppableRead::start(*store, token, std::move(done)); });
    const TaskListStoreClient::Tasks tasks = co_await read;
    // A fetch cancelled while the store read ends there: whoever asked has gone, and the clock that judges
    // the dues may have gone with it.
    if ((co_await currentStopToken()).stop_requested()) throw CancellationError();
    if (!tasks) {
        // The store left meanwhile, or none of its lists could be read.
        co_return ToDoFetchResult::of(store->isAvailable() ? ToDoFetchResult::Kind::failed
                                                           : ToDoFetchResult::Kind::notRunning);
    }
    co_return ToDoFetchResult::list(TaskListSelection::today(*tasks, dueClock_.judge()));
}

MediaCall<bool> TaskListToDoProvider::complete(std::string id) {
    const std::shared_ptr<TaskListStoreClient> store = store_;
    auto completion = AwaitedCompletion<bool>(
        mainExecutor_, [store, id](const std::stop_token&, auto done) { store->complete(id, std::move(done)); });
    const bool completed = co_await completion;
    co_return completed;
}

bool TaskListToDoProvider::openToday() {
    const std::optional<std::string> application = applicationID();
    if (!application) return false;
    workspace_.openApplication(*application);
    return true;
}

std::optional<std::string> TaskListToDoProvider::applicationID() const {
    return store_->taskApplicationID();
}

}  // namespace nimbrel
