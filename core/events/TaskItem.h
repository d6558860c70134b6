#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "core/time/WallInstant.h"

namespace nimbrel {

// When a to-do is due: on a date, through the whole of that day on the clock of the zone the person's days
// are counted in, or at an instant.
using TaskDue = std::variant<std::chrono::local_days, WallInstant>;

// One to-do. `id` is the to-do application's identifier and the item's identity in lists.
struct TaskItem {
    std::string id{};
    std::string title{};
    // Absent without a due date. Whether it has passed, and on which day it falls, is judged when it is
    // shown (TaskDueJudge), so that a list read earlier reads right at any later moment.
    std::optional<TaskDue> due{};
    // The project or area the to-do belongs to.
    std::optional<std::string> listName{};
    // Its tag names.
    std::optional<std::string> tag{};

    bool operator==(const TaskItem& other) const;
};

}  // namespace nimbrel
