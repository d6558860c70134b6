#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/todos/ThingsProviding.h"
#include "core/concurrency/Executor.h"
#include "core/time/WallClock.h"
#include "platform/WorkspaceClient.h"
#include "platform/eds/TaskListStoreClient.h"

namespace nimbrel {

// The to-dos of the calendar store: its task lists' tasks that are not done and are due today or overdue
// (TaskListSelection), read directly, never as script text. The store counts as the installed application
// unless it was found missing or left; a completion marks the task done in the store; opening shows the
// desktop's application for tasks. Main thread only; the wall clock, the executor and the workspace outlive
// the calls.
class TaskListThingsProvider final : public ThingsProviding {
public:
    // `nextMidnight` gives the local midnight after a moment (today's end).
    using NextMidnight = std::function<WallInstant(WallInstant)>;

    TaskListThingsProvider(std::shared_ptr<TaskListStoreClient> store, const WallClock& wallClock,
                           NextMidnight nextMidnight, Executor& mainExecutor, WorkspaceClient& workspace);

    bool isInstalled() const override;
    MediaCall<ThingsFetchResult> fetchToday() override;
    MediaCall<bool> complete(std::string id) override;
    void openToday() override;
    std::optional<std::string> applicationID() const override;

    // The local midnight after `moment`, in the process's time zone.
    static WallInstant localNextMidnight(WallInstant moment);

private:
    std::shared_ptr<TaskListStoreClient> store_;
    const WallClock& wallClock_;
    NextMidnight nextMidnight_;
    Executor& mainExecutor_;
    WorkspaceClient& workspace_;
};

}  // namespace nimbrel
