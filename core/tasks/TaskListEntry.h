#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "core/time/WallInstant.h"

namespace nimbrel {

// When a task of the store is due, as the store says it: a date without a time (due through that whole day),
// a time with a zone (an instant), or a time without a zone (that time on the clock of the zone the program
// counts days in).
using TaskListDue = std::variant<std::chrono::local_days, WallInstant, std::chrono::local_seconds>;

// One task of a task list in the desktop's calendar store, in plain values.
struct TaskListEntry {
    // The task's unique identifier in its list.
    std::string uid;
    std::string summary{};
    std::optional<TaskListDue> due{};
    // The display name of its task list.
    std::string listName{};
    // Its categories, comma-separated.
    std::string categories{};
    // Completed or cancelled.
    bool isDone = false;

    bool operator==(const TaskListEntry&) const = default;
};

}  // namespace nimbrel
