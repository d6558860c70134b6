// The to-do list's decisions: the empty line by source state, the deadline labels on a hand-set clock,
// and which rows, looks and overflow a list shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/design/DesignTokens.h"
#include "app/today/TasksListPresentation.h"
#include "tests/support/CalendarTestDates.h"

namespace nimbrel {
namespace {

using testing_support::localDate;
using testing_support::zonedCalendar;
using TasksState = ToDoHub::SourceState;

// Checks what the to-do list shows for a given source state, set of to-dos and moment, without a
// running tasks app. A TasksListInputs value goes into content, which gives back the ordered rows,
// the number left out, the overdue count and, when there are no to-dos, the line shown instead.
// Deadlines are judged against the moment in the inputs and the calendar passed in, not against
// the machine's clock or zone. The tests share this Berlin calendar for both building times and
// judging them, so the two agree on where midnight falls.
const std::unique_ptr<icu::Calendar> tasksBerlin = zonedCalendar("Europe/Berlin");

// Gives a deadline with a time of day. Its counterpart juneDay gives a bare date, and the two are
// judged by different rules.
WallInstant berlinInstant(int day, int hour, int minute = 0, double second = 0) {
    return testing_support::localInstant(*tasksBerlin, 2024, 6, day, hour, minute, second);
}

// Gives a due date without a time, which belongs to a calendar day and not to an instant.
std::chrono::local_days juneDay(unsigned day) {
    return testing_support::civilDate(2024, 6, day);
}

// With neither due nor tag given, the task is undated and untagged, so its row has nothing to show
// after the title.
TaskItem task(const std::string& id, std::optional<TaskDue> due = {}, std::optional<std::string> tag = {}) {
    return {.id = id, .title = "Task " + id, .due = due, .listName = "Inbox", .tag = std::move(tag)};
}

// Reduces the rows to id and label in the order shown, so one comparison checks both order and
// text. A row without a deadline stays in the result with an empty text, so its place is checked
// too.
std::vector<std::pair<std::string, QString>> labels(const TasksListContent& content) {
    std::vector<std::pair<std::string, QString>> result;
    for (const TaskRowLook& row : content.rows) {
        result.emplace_back(row.id, row.deadline ? row.deadline->text : QString());
    }
    return result;
}

TEST(TasksListPresentationTest, EmptyLineSaysWhyAndOffersWhatHelps) {
    struct Case {
        TasksState state;
        QString text;
        RGBAColor tint;
        std::optional<TasksRecoveryAction> recovery;
    };
    const std::vector<Case> cases = {
        {TasksState::disabled, "Off", DesignTokens::textSecondary, TasksRecoveryAction::openSourcesSettings},
        {TasksState::loading, "Collecting…", DesignTokens::textSecondary, std::nullopt},
        {TasksState::appUnavailable, "Not running", DesignTokens::textSecondary,
         TasksRecoveryAction::openSourcesSettings},
        {TasksState::notRunning, "Open your tasks app to see today's tasks", DesignTokens::textSecondary,
         TasksRecoveryAction::openTasks},
        {TasksState::needsPermission, "Needs permission", DesignTokens::tintWarning,
         TasksRecoveryAction::openSystemSettings},
        {TasksState::active, "All done for today", DesignTokens::tintCharge, std::nullopt},
        {TasksState::failed, "Failed to start", DesignTokens::tintWarning, TasksRecoveryAction::retry},
    };
    // The second argument tells whether the desktop has a settings application. Each state is
    // asked with and without one, and the recovery may differ in just one case: openSystemSettings
    // disappears, while the other actions stay.
    for (const Case& c : cases) {
        const TasksEmptyPresentation empty = TasksListPresentation::emptyPresentation(c.state, true);
        EXPECT_EQ(empty.text, c.text);
        EXPECT_EQ(empty.tint, c.tint);
        EXPECT_EQ(empty.isLoading, c.state == TasksState::loading);
        EXPECT_EQ(empty.recovery ? std::optional(empty.recovery->action) : std::nullopt, c.recovery)
            << c.text.toStdString();
        // A desktop without a settings application offers everything else.
        const auto without = TasksListPresentation::emptyPresentation(c.state, false).recovery;
        EXPECT_EQ(without ? std::optional(without->action) : std::nullopt,
                  c.recovery == TasksRecoveryAction::openSystemSettings ? std::nullopt : c.recovery);
    }
}

TEST(TasksListPresentationTest, DeadlineLabelCountsCalendarDaysAndGivesAMinuteOfGrace) {
    // Noon-side and midnight-side clocks: 10:00 on the 12th for the ordinary cases, and 00:00:30
    // on the 12th, so that a deadline 45 seconds ago falls on the day before.
    const WallInstant morning = berlinInstant(12, 10);
    const WallInstant justAfterMidnight = berlinInstant(12, 0, 0, 30);
    const auto after = [&](WallInstant from, std::int64_t seconds) { return from + Duration::seconds(seconds); };
    struct Case {
        const char* name;
        WallInstant now;
        TaskDue due;
        QString text;
        bool overdue;
    };
    // Days are counted by calendar date, not in spans of 24 hours. From 10:00, 13 hours on is
    // 23:00 and still Today, while 14 hours and a second is 00:00:01 and Tomorrow. Three days less
    // 9 hours is 01:00 on the 15th and three days plus 13 hours is 23:00 on the 15th, so both read
    // 3d. The minute of grace belongs to timed deadlines: a due date is overdue as soon as its day
    // is over, even 30 seconds after midnight.
    const std::vector<Case> cases = {
        {"a minute ago", morning, after(morning, -60), "Today", false},
        {"a minute and a second ago", morning, after(morning, -61), "Overdue", true},
        {"before midnight", morning, after(morning, 3600 * 13), "Today", false},
        {"after midnight", morning, after(morning, 3600 * 14 + 1), "Tomorrow", false},
        {"three days on, early", morning, after(morning, 3 * 86'400 - 9 * 3600), "3d", false},
        {"three days on, late", morning, after(morning, 3 * 86'400 + 13 * 3600), "3d", false},
        // Within the grace but before midnight: the day before counts no day back.
        {"within the grace, yesterday", justAfterMidnight, after(justAfterMidnight, -45), "0d", false},
        {"due date today", morning, juneDay(12), "Today", false},
        {"due date tomorrow", morning, juneDay(13), "Tomorrow", false},
        {"due date in three days", morning, juneDay(15), "3d", false},
        {"due date yesterday", morning, juneDay(11), "Overdue", true},
        {"due date yesterday, just after midnight", justAfterMidnight, juneDay(11), "Overdue", true},
    };
    for (const Case& c : cases) {
        const TaskDeadline label = TasksListPresentation::deadlineLabel(c.due, TaskDueJudge(c.now, tasksBerlin.get()));
        EXPECT_EQ(label.text, c.text) << c.name;
        EXPECT_EQ(label.overdue, c.overdue) << c.name;
    }
}

// One list, read once in the morning, shown at later moments: a second later, in the evening, and across
// midnight. Its labels, overdue count and order are those of the moment it is shown.
TEST(TasksListPresentationTest, AListReadOnceReadsRightAtAnyLaterMomentAndAcrossMidnight) {
    TasksListInputs inputs{.sourceState = TasksState::active};
    // The tasks are given out of order on purpose of the check: the display order puts "post"
    // first, and on the same day the timed "call" comes before the dated "rent". The undated one
    // goes last.
    inputs.tasks = {task("rent", juneDay(12)), task("call", berlinInstant(12, 23, 58)), task("post", juneDay(11)),
                    task("undated")};
    // Changes nothing but the moment in the shared inputs. A difference between two results can
    // therefore come from the clock alone, which shows that no label was settled when the list was
    // read.
    const auto shownAt = [&](WallInstant moment) {
        inputs.now = Date{moment.secondsSinceReferenceDate()};
        return TasksListPresentation::content(inputs, 4, tasksBerlin.get());
    };
    using Labels = std::vector<std::pair<std::string, QString>>;
    const TasksListContent morning = shownAt(berlinInstant(12, 9, 0, 1));
    EXPECT_EQ(labels(morning), (Labels{{"post", "Overdue"}, {"call", "Today"}, {"rent", "Today"}, {"undated", ""}}));
    EXPECT_EQ(morning.overdueCount, 1);
    // "call" was due at 23:58 and is now 90 seconds late, past the minute of grace. "rent" is due
    // on the 12th as a whole day and stays Today until midnight.
    const TasksListContent evening = shownAt(berlinInstant(12, 23, 59, 30));
    EXPECT_EQ(labels(evening), (Labels{{"post", "Overdue"}, {"call", "Overdue"}, {"rent", "Today"}, {"undated", ""}}));
    EXPECT_EQ(evening.overdueCount, 2);
    // The 12th is over, so "rent" turns overdue 30 seconds into the new day and the count rises
    // from 2 to 3.
    const TasksListContent pastMidnight = shownAt(berlinInstant(13, 0, 0, 30));
    EXPECT_EQ(labels(pastMidnight),
              (Labels{{"post", "Overdue"}, {"call", "Overdue"}, {"rent", "Overdue"}, {"undated", ""}}));
    EXPECT_EQ(pastMidnight.overdueCount, 3);
}

TEST(TasksListPresentationTest, ShowsTheFirstRowsOfTheDisplayOrderAndCountsTheRest) {
    TasksListInputs inputs{.sourceState = TasksState::failed, .now = localDate(*tasksBerlin, 2024, 6, 12, 10)};
    // Display order is c, b, a, d: the deadlines come first, the earlier one leading, then the
    // undated tasks in the order given. With room for three rows, "d" is the one left out.
    inputs.tasks = {task("a"), task("b", berlinInstant(12, 12), "home"), task("c", berlinInstant(12, 9, 59, 30)),
                    task("d", {}, "work")};
    const TasksListContent three = TasksListPresentation::content(inputs, 3, tasksBerlin.get());
    EXPECT_FALSE(three.empty);  // to-dos are listed whatever the state
    ASSERT_EQ(three.rows.size(), 3u);
    EXPECT_EQ(three.rows[0].id, "c");
    EXPECT_EQ(three.overflow, 1);
    EXPECT_EQ(three.overdueCount, 1);
    // A deadline wins over the tag; a row without either shows nothing after its title.
    EXPECT_EQ(three.rows[1].deadline, (TaskDeadline{"Today", false}));
    EXPECT_FALSE(three.rows[1].tag);
    EXPECT_FALSE(three.rows[2].deadline);
    EXPECT_FALSE(three.rows[2].tag);
    // "d" needs a fourth row to be seen at all; having no deadline, it shows its tag.
    EXPECT_EQ(TasksListPresentation::content(inputs, 4, tasksBerlin.get()).rows[3].tag, "work");
    EXPECT_EQ(TasksListPresentation::content(inputs, 4, tasksBerlin.get()).overflow, 0);
    // Room for no rows is allowed: the list is empty of rows, but the overflow still counts all
    // four tasks.
    const TasksListContent none = TasksListPresentation::content(inputs, 0, tasksBerlin.get());
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.overflow, 4);
    // The line for an empty list appears once there are no tasks, and it is the same one the
    // source state gives when asked directly.
    inputs.tasks.clear();
    EXPECT_EQ(TasksListPresentation::content(inputs, 3, tasksBerlin.get()).empty,
              TasksListPresentation::emptyPresentation(TasksState::failed, true));
}

TEST(TasksListPresentationTest, RowLookFollowsTheCompletionUnderWayOrFailed) {
    TasksListInputs inputs{.sourceState = TasksState::active};
    inputs.tasks = {task("a"), task("b"), task("c")};
    // "b" is both being completed and marked as failed, as when a failed completion is tried
    // again. The icon shows the attempt under way, while the spoken value still reports the
    // failure.
    inputs.completing = {"a", "b"};
    inputs.failedCompletionID = "b";
    const TasksListContent content = TasksListPresentation::content(inputs, 3, tasksBerlin.get());
    EXPECT_EQ(content.rows[0].iconSymbol, "checkmark.circle.fill");
    // Completing wins over failed.
    EXPECT_EQ(content.rows[1].iconSymbol, "checkmark.circle.fill");
    EXPECT_EQ(content.rows[1].accessibleValue, "Completion failed. Try again.");
    EXPECT_EQ(content.rows[2].iconSymbol, "circle");
    // With no completion under way, the failure left on "b" comes through in its icon and colour.
    inputs.completing.clear();
    const TasksListContent failed = TasksListPresentation::content(inputs, 3, tasksBerlin.get());
    EXPECT_EQ(failed.rows[1].iconSymbol, "exclamationmark.circle.fill");
    EXPECT_EQ(failed.rows[1].iconColor, DesignTokens::tintError);
    // The task's id goes into both the action's id and its kind, so the actions of two rows stay
    // distinct.
    EXPECT_EQ(TasksListPresentation::completeAction("x").id, "tasks.complete.x");
    EXPECT_EQ(TasksListPresentation::completeAction("x").kind, HUDActionKind::completeTask("x"));
}

}  // namespace
}  // namespace nimbrel
