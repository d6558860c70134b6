#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/concurrency/Subscription.h"
#include "core/tasks/TaskListEntry.h"

namespace nimbrel {

// The task lists of the user's calendar store: the tasks of its enabled lists, the completion of one task,
// and the store's changes. The client reads the lists from the first read on and holds what it read; its
// observers hear of each change of what it holds (a task added, changed or removed, a list read, the store
// gone or back). Create and use it on the main thread; answers and observers are called there.
class TaskListStoreClient {
public:
    // The tasks of every enabled list; none while the store does not answer.
    using Tasks = std::optional<std::vector<TaskListEntry>>;

    virtual ~TaskListStoreClient() = default;

    // False once the store was found missing or left, until it is back.
    virtual bool isAvailable() const = 0;
    // Follows the lists from now on; `answer` hears, in a later turn of the main thread, what the client
    // holds once every list it knows of has been read.
    virtual void readTasks(std::function<void(Tasks)> answer) = 0;
    // Marks the task (of the lists read) done: its status, its completion time and 100 %; `answer` hears,
    // in a later turn of the main thread, whether the store took it.
    virtual void complete(const std::string& taskID, std::function<void(bool completed)> answer) = 0;
    // The desktop id (without ".desktop") of the desktop's application for tasks; none when there is none.
    virtual std::optional<std::string> taskApplicationID() const = 0;
    [[nodiscard]] virtual Subscription observeChanges(std::function<void()> observer) = 0;

protected:
    TaskListStoreClient() = default;
    TaskListStoreClient(const TaskListStoreClient&) = default;
    TaskListStoreClient& operator=(const TaskListStoreClient&) = default;
};

}  // namespace nimbrel
