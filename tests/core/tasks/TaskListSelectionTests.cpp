// Today's list from the store's tasks, as a judge on Berlin's clock sees today: which tasks, in what order,
// with which dues, and how the same tasks make another list once midnight has passed.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/tasks/TaskListSelection.h"
#include "tests/support/CalendarTestDates.h"

namespace nimbrel {
namespace {

using std::chrono::local_days;
using std::chrono::local_seconds;

const std::unique_ptr<icu::Calendar> listBerlin = testing_support::zonedCalendar("Europe/Berlin");

WallInstant berlinTime(int day, int hour, int minute = 0, int second = 0) {
    return testing_support::localInstant(*listBerlin, 2030, 6, day, hour, minute, second);
}

local_days juneDate(unsigned day) {
    return testing_support::civilDate(2030, 6, day);
}

TaskListEntry entry(std::string uid, std::optional<TaskListDue> due, bool done = false) {
    return TaskListEntry{.uid = uid, .summary = "Task " + uid, .due = due, .isDone = done};
}

std::vector<std::string> uids(const std::vector<TaskItem>& tasks) {
    std::vector<std::string> result;
    for (const TaskItem& task : tasks) {
        result.push_back(task.id);
    }
    return result;
}

// Tasks due on the evening of 2030-06-12 and on the next days, in the store's order.
const std::vector<TaskListEntry> entries{
    entry("later-today", berlinTime(12, 23)),
    entry("undated", std::nullopt),
    entry("tomorrow-midnight", berlinTime(13, 0)),
    entry("due-today", juneDate(12)),
    entry("overdue", berlinTime(11, 22)),
    entry("done", berlinTime(12, 21), true),
    entry("due-tomorrow", juneDate(13)),
    // 23:30 on the local clock, whatever zone: read on Berlin's.
    entry("floating-tonight", local_seconds(juneDate(12)) + std::chrono::minutes(23 * 60 + 30)),
    entry("due-yesterday", juneDate(11)),
    entry("same-as-later", berlinTime(12, 23)),
    entry("due-in-two-days", juneDate(14)),
};

TEST(TaskListSelectionTests, KeepsOpenTasksDueTodayOrOverdueEarliestFirstWithTheirDues) {
    const TaskDueJudge evening(berlinTime(12, 22), listBerlin.get());
    const std::vector<TaskItem> tasks = TaskListSelection::today(entries, evening);
    EXPECT_EQ(uids(tasks), (std::vector<std::string>{"overdue", "due-yesterday", "later-today", "same-as-later",
                                                     "floating-tonight", "due-today"}));
    EXPECT_EQ(tasks[1].due, TaskDue(juneDate(11)));
    EXPECT_EQ(tasks[4].due, TaskDue(berlinTime(12, 23, 30)));
    EXPECT_EQ(tasks[5].due, TaskDue(juneDate(12)));
}

// The list read a second before midnight and the one read at midnight: the day that began brings its dates.
TEST(TaskListSelectionTests, TakesTomorrowsTasksOnceMidnightHasPassed) {
    const std::vector<TaskItem> before =
        TaskListSelection::today(entries, TaskDueJudge(berlinTime(12, 23, 59, 59), listBerlin.get()));
    const std::vector<TaskItem> after =
        TaskListSelection::today(entries, TaskDueJudge(berlinTime(13, 0), listBerlin.get()));
    EXPECT_EQ(before.size(), 6U);
    EXPECT_EQ(uids(after),
              (std::vector<std::string>{"overdue", "due-yesterday", "later-today", "same-as-later", "floating-tonight",
                                        "due-today", "tomorrow-midnight", "due-tomorrow"}));
}

TEST(TaskListSelectionTests, TakesTheTextsAsTheIslandShowsThem) {
    TaskListEntry task = entry("  u1 ", juneDate(12));
    task.summary = "  Pay rent\n";
    task.listName = " ";
    task.categories = " , Errand ,Home";
    TaskListEntry blank = entry("u2", juneDate(12));
    blank.summary = " \t";
    const std::vector<TaskItem> tasks =
        TaskListSelection::today({task, blank}, TaskDueJudge(berlinTime(12, 10), listBerlin.get()));
    ASSERT_EQ(tasks.size(), 1U);
    EXPECT_EQ(tasks[0], (TaskItem{.id = "u1", .title = "Pay rent", .due = juneDate(12), .tag = "Errand"}));
}

}  // namespace
}  // namespace nimbrel
