#pragma once

#include <vector>

#include "core/events/TaskItem.h"
#include "core/tasks/TaskListEntry.h"
#include "core/time/WallInstant.h"

namespace nimbrel::TaskListSelection {

// The store's tasks that make today's list: not done, due today or overdue (a due time before the next
// local midnight, a due date no later than today), with a title and a uid; as to-do items whose due offset
// counts from `now`, the earliest due first (equal ones in the store's order). A due date counts to the last
// millisecond of its day, so a task due today is not overdue before the day ends. A task's first category
// is its tag.
std::vector<TaskItem> today(const std::vector<TaskListEntry>& entries, WallInstant now, WallInstant nextMidnight);

}  // namespace nimbrel::TaskListSelection
