#pragma once

#include <optional>
#include <string>

#include "core/time/WallInstant.h"

namespace nimbrel {

// One task of a task list in the desktop's calendar store, in plain values.
struct TaskListEntry {
    // The task's unique identifier in its list.
    std::string uid;
    std::string summary{};
    // When it is due: a due time, or for a due date without a time the end of that day (the next local
    // midnight), since such a task is due through the whole day.
    std::optional<WallInstant> due{};
    // The due date has no time.
    bool isDueAllDay = false;
    // The display name of its task list.
    std::string listName{};
    // Its categories, comma-separated.
    std::string categories{};
    // Completed or cancelled.
    bool isDone = false;

    bool operator==(const TaskListEntry&) const = default;
};

}  // namespace nimbrel
