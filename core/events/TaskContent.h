#pragma once

#include <optional>

#include "core/events/TaskItem.h"

namespace nimbrel {

// The to-do summary.
struct TaskContent {
    // Open to-dos in the Today list.
    int todayCount = 0;
    // How many of them are overdue.
    int overdueCount = 0;
    // The to-do the island shows.
    std::optional<TaskItem> highlight{};

    bool operator==(const TaskContent&) const = default;
};

}  // namespace nimbrel
