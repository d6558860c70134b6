#pragma once

#include <vector>

#include "core/events/TaskItem.h"

namespace nimbrel {

// The outcome of one read of the to-do application's Today list.
struct ToDoFetchResult {
    enum class Kind {
        // The list was read; it may be empty.
        tasks,
        // The to-do application does not run; nothing was asked of it.
        notRunning,
        // The system refused to let the program ask the application.
        automationDenied,
        // Any other failure.
        failed,
    };

    Kind kind = Kind::failed;
    // The open to-dos in the list's order; empty unless `kind` is `tasks`.
    std::vector<TaskItem> tasks{};

    static ToDoFetchResult list(std::vector<TaskItem> tasks) { return {Kind::tasks, std::move(tasks)}; }
    static ToDoFetchResult of(Kind kind) { return {kind, {}}; }

    bool operator==(const ToDoFetchResult&) const = default;
};

}  // namespace nimbrel
