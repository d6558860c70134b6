#include "core/tasks/TaskListSelection.h"

#include <algorithm>

#include "core/tasks/TaskText.h"

namespace nimbrel::TaskListSelection {

std::vector<TaskItem> today(const std::vector<TaskListEntry>& entries, WallInstant now, WallInstant nextMidnight) {
    std::vector<const TaskListEntry*> chosen;
    for (const TaskListEntry& entry : entries) {
        if (!entry.isDone && entry.due && *entry.due < nextMidnight) {
            chosen.push_back(&entry);
        }
    }
    std::ranges::stable_sort(chosen, {}, [](const TaskListEntry* entry) { return *entry->due; });
    std::vector<TaskItem> tasks;
    for (const TaskListEntry* entry : chosen) {
        auto id = TaskText::nonEmpty(entry->uid);
        auto title = TaskText::nonEmpty(entry->summary);
        if (!id || !title) {
            continue;
        }
        const Duration untilDue = *entry->due - now;
        tasks.push_back(TaskItem{.id = std::move(*id),
                                 .title = std::move(*title),
                                 .dueInSeconds = untilDue.timeInterval(),
                                 .listName = TaskText::nonEmpty(entry->listName),
                                 .tag = TaskText::firstTag(entry->categories)});
    }
    return tasks;
}

}  // namespace nimbrel::TaskListSelection
