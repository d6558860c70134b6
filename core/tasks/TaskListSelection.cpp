#include "core/tasks/TaskListSelection.h"

#include <algorithm>

#include "core/tasks/TaskText.h"

namespace nimbrel::TaskListSelection {

namespace {

// A due date's deadline lies this far before the end of its day, so that it falls on the day itself.
constexpr Duration lastMomentOfDay = Duration::milliseconds(1);

}  // namespace

std::vector<TaskItem> today(const std::vector<TaskListEntry>& entries, WallInstant now, WallInstant nextMidnight) {
    std::vector<const TaskListEntry*> chosen;
    for (const TaskListEntry& entry : entries) {
        const bool dueToday = entry.due && (entry.isDueAllDay ? *entry.due <= nextMidnight : *entry.due < nextMidnight);
        if (!entry.isDone && dueToday) {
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
        const WallInstant due = entry->isDueAllDay ? *entry->due - lastMomentOfDay : *entry->due;
        const Duration untilDue = due - now;
        tasks.push_back(TaskItem{.id = std::move(*id),
                                 .title = std::move(*title),
                                 .dueInSeconds = untilDue.timeInterval(),
                                 .listName = TaskText::nonEmpty(entry->listName),
                                 .tag = TaskText::firstTag(entry->categories)});
    }
    return tasks;
}

}  // namespace nimbrel::TaskListSelection
