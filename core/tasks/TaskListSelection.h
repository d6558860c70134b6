#pragma once

#include <vector>

#include "core/events/TaskItem.h"
#include "core/tasks/TaskDueJudge.h"
#include "core/tasks/TaskListEntry.h"

namespace nimbrel::TaskListSelection {

// The store's tasks that make today's list as `judge` sees today: not done, due today or overdue, with a
// title and a uid; as to-do items, the earliest due first (equal ones in the store's order). A due date stays
// a date, due through its whole day; a time without a zone becomes the instant it names on the judge's clock.
// A task's first category is its tag.
std::vector<TaskItem> today(const std::vector<TaskListEntry>& entries, const TaskDueJudge& judge);

}  // namespace nimbrel::TaskListSelection
