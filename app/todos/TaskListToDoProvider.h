#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/todos/TaskDueClock.h"
#include "app/todos/ToDoProviding.h"
#include "core/concurrency/Executor.h"
#include "platform/eds/TaskListStoreClient.h"
#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel {

// The to-dos of the calendar store: its task lists' tasks that are not done and are due today or overdue
// (TaskListSelection), read directly, never as script text. The store counts as the installed application
// unless it was found missing or left; a completion marks the task done in the store; opening shows the
// desktop's application for tasks, where it has one. Today is today as `dueClock` judges it when the list
// is read; a fetch cancelled while the store reads fails with CancellationError once the store answers,
// judging nothing. Main thread only; the executor and the workspace outlive the calls.
class TaskListToDoProvider final : public ToDoProviding {
public:
    TaskListToDoProvider(std::shared_ptr<TaskListStoreClient> store, TaskDueClock dueClock, Executor& mainExecutor,
                         WorkspaceClient& workspace);

    bool isInstalled() const override;
    MediaCall<ToDoFetchResult> fetchToday() override;
    MediaCall<bool> complete(std::string id) override;
    bool openToday() override;
    std::optional<std::string> applicationID() const override;

private:
    std::shared_ptr<TaskListStoreClient> store_;
    TaskDueClock dueClock_;
    Executor& mainExecutor_;
    WorkspaceClient& workspace_;
};

}  // namespace nimbrel
