#pragma once

#include <optional>
#include <string>

namespace nimbrel {

// One to-do. `id` is the to-do application's identifier and the item's identity in lists.
struct TaskItem {
    std::string id{};
    std::string title{};
    // Seconds from reading the list until the due date, negative once it has passed; absent without
    // a due date.
    std::optional<double> dueInSeconds{};
    // The project or area the to-do belongs to.
    std::optional<std::string> listName{};
    // Its tag names.
    std::optional<std::string> tag{};

    // True when the due date has passed: `dueInSeconds` is present and strictly below zero.
    bool isOverdue() const { return dueInSeconds && *dueInSeconds < 0; }

    bool operator==(const TaskItem& other) const;
};

}  // namespace nimbrel
