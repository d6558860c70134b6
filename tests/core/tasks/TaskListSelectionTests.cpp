#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/tasks/TaskListSelection.h"

namespace nimbrel {
namespace {

const WallInstant now = WallInstant::fromEpoch(Duration::seconds(1'800'000'000));
// Today ends in two hours.
const WallInstant nextMidnight = now + Duration::seconds(7200);

TaskListEntry entry(std::string uid, std::optional<std::int64_t> dueFromNow, bool done = false) {
    return TaskListEntry{.uid = uid,
                         .summary = "Task " + uid,
                         .due = dueFromNow ? std::optional(now + Duration::seconds(*dueFromNow)) : std::nullopt,
                         .isDone = done};
}

std::vector<std::string> uids(const std::vector<TaskItem>& tasks) {
    std::vector<std::string> result;
    for (const TaskItem& task : tasks) {
        result.push_back(task.id);
    }
    return result;
}

TEST(TaskListSelectionTests, keepsOpenTasksDueTodayOrOverdueEarliestFirst) {
    const std::vector<TaskListEntry> entries{
        entry("later-today", 3600),   entry("undated", std::nullopt), entry("tomorrow", 7200),
        entry("overdue", -86'400),    entry("done", -60, true),       entry("just-before-midnight", 7199),
        entry("same-as-later", 3600),
    };
    const std::vector<TaskItem> tasks = TaskListSelection::today(entries, now, nextMidnight);
    EXPECT_EQ(uids(tasks),
              (std::vector<std::string>{"overdue", "later-today", "same-as-later", "just-before-midnight"}));
    EXPECT_EQ(tasks[0].dueInSeconds, -86'400.0);
    EXPECT_TRUE(tasks[0].isOverdue());
}

// A due date is due through its whole day (the entry holds the day's end); a due time is due at that time.
TEST(TaskListSelectionTests, keepsADueDateDueUntilItsDayEnds) {
    const auto dated = [](std::string uid, WallInstant dayEnd) {
        return TaskListEntry{.uid = uid, .summary = "Task " + uid, .due = dayEnd, .isDueAllDay = true};
    };
    const std::vector<TaskListEntry> entries{
        dated("today", nextMidnight),
        dated("yesterday", nextMidnight - Duration::seconds(86'400)),
        dated("tomorrow", nextMidnight + Duration::seconds(86'400)),
        entry("this-morning", -3600),
    };
    const std::vector<TaskItem> tasks = TaskListSelection::today(entries, now, nextMidnight);
    ASSERT_EQ(uids(tasks), (std::vector<std::string>{"yesterday", "this-morning", "today"}));
    EXPECT_TRUE(tasks[0].isOverdue());
    EXPECT_TRUE(tasks[1].isOverdue());
    // Due today: not overdue, and its deadline still falls on this day.
    EXPECT_FALSE(tasks[2].isOverdue());
    EXPECT_GT(*tasks[2].dueInSeconds, 7199.0);
    EXPECT_LT(*tasks[2].dueInSeconds, 7200.0);
}

TEST(TaskListSelectionTests, takesTheTextsAsTheIslandShowsThem) {
    TaskListEntry task = entry("  u1 ", 0);
    task.summary = "  Pay rent\n";
    task.listName = " ";
    task.categories = " , Errand ,Home";
    TaskListEntry blank = entry("u2", 0);
    blank.summary = " \t";
    const std::vector<TaskItem> tasks = TaskListSelection::today({task, blank}, now, nextMidnight);
    ASSERT_EQ(tasks.size(), 1U);
    EXPECT_EQ(tasks[0], (TaskItem{.id = "u1", .title = "Pay rent", .dueInSeconds = 0.0, .tag = "Errand"}));
}

}  // namespace
}  // namespace nimbrel
