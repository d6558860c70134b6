/*
 * Turns the store's task entries into the items of today's list. Each entry passes in one go
 * through the filters, the trimming of its texts and the conversion of its due time, and what
 * remains is sorted. Questions about days and zones go to the judge, so filter and order share one
 * idea of today.
 */
#include "core/tasks/TaskListSelection.h"

#include <algorithm>

#include "core/tasks/TaskText.h"

namespace nimbrel::TaskListSelection {

namespace {

TaskDue taskDue(const TaskListDue& due, const TaskDueJudge& judge) {
    if (const auto* date = std::get_if<std::chrono::local_days>(&due)) return *date;
    if (const auto* instant = std::get_if<WallInstant>(&due)) return *instant;
    return judge.instantOf(std::get<std::chrono::local_seconds>(due));
}

}  // namespace

std::vector<TaskItem> today(const std::vector<TaskListEntry>& entries, const TaskDueJudge& judge) {
    std::vector<TaskItem> tasks;
    for (const TaskListEntry& entry : entries) {
        if (entry.isDone || !entry.due) continue;
        const TaskDue due = taskDue(*entry.due, judge);
        auto id = TaskText::nonEmpty(entry.uid);
        auto title = TaskText::nonEmpty(entry.summary);
        if (!judge.isDueByToday(due) || !id || !title) continue;
        tasks.push_back(TaskItem{.id = std::move(*id),
                                 .title = std::move(*title),
                                 .due = due,
                                 .listName = TaskText::nonEmpty(entry.listName),
                                 .tag = TaskText::firstTag(entry.categories)});
    }
    // The comparison may dereference `due`, since entries without one were skipped above.
    std::ranges::stable_sort(
        tasks, [&judge](const TaskItem& a, const TaskItem& b) { return judge.isEarlier(*a.due, *b.due); });
    return tasks;
}

}  // namespace nimbrel::TaskListSelection
