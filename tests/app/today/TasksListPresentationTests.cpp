// The to-do list's decisions: the empty line by source state, the deadline labels on a hand-set clock,
// and which rows, looks and overflow a list shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/design/DesignTokens.h"
#include "app/today/TasksListPresentation.h"
#include "tests/support/CalendarTestDates.h"

namespace nimbrel {
namespace {

using testing_support::localDate;
using testing_support::zonedCalendar;
using TasksState = ThingsHub::SourceState;

const std::unique_ptr<icu::Calendar> tasksBerlin = zonedCalendar("Europe/Berlin");

TaskItem task(const std::string& id, std::optional<double> due = {}, std::optional<std::string> tag = {}) {
    return {.id = id, .title = "Task " + id, .dueInSeconds = due, .listName = "Inbox", .tag = std::move(tag)};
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
    const Date morning = localDate(*tasksBerlin, 2024, 6, 12, 10);
    const Date justAfterMidnight = localDate(*tasksBerlin, 2024, 6, 12, 0, 0, 30);
    struct Case {
        Date now;
        double due;
        QString text;
        bool overdue;
    };
    const std::vector<Case> cases = {
        {morning, -60, "Today", false},
        {morning, -61, "Overdue", true},
        {morning, 3600 * 13, "Today", false},
        {morning, 3600 * 14 + 1, "Tomorrow", false},
        {morning, 3 * 86'400 - 9 * 3600, "3d", false},
        {morning, 3 * 86'400 + 13 * 3600, "3d", false},
        // Within the grace but before midnight: the day before counts no day back.
        {justAfterMidnight, -45, "0d", false},
    };
    for (const Case& c : cases) {
        const TaskDeadline label = TasksListPresentation::deadlineLabel(c.due, c.now, tasksBerlin.get());
        EXPECT_EQ(label.text, c.text) << c.due;
        EXPECT_EQ(label.overdue, c.overdue) << c.due;
    }
}

TEST(TasksListPresentationTest, ShowsTheFirstRowsOfTheDisplayOrderAndCountsTheRest) {
    TasksListInputs inputs{.sourceState = TasksState::failed, .now = localDate(*tasksBerlin, 2024, 6, 12, 10)};
    inputs.tasks = {task("a"), task("b", 7200, "home"), task("c", -30), task("d", {}, "work")};
    inputs.ordered = {inputs.tasks[2], inputs.tasks[1], inputs.tasks[0], inputs.tasks[3]};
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
    EXPECT_EQ(TasksListPresentation::content(inputs, 4, tasksBerlin.get()).rows[3].tag, "work");
    EXPECT_EQ(TasksListPresentation::content(inputs, 4, tasksBerlin.get()).overflow, 0);
    const TasksListContent none = TasksListPresentation::content(inputs, 0, tasksBerlin.get());
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.overflow, 4);
    inputs.tasks.clear();
    inputs.ordered.clear();
    EXPECT_EQ(TasksListPresentation::content(inputs, 3, tasksBerlin.get()).empty,
              TasksListPresentation::emptyPresentation(TasksState::failed, true));
}

TEST(TasksListPresentationTest, RowLookFollowsTheCompletionUnderWayOrFailed) {
    TasksListInputs inputs{.sourceState = TasksState::active};
    inputs.tasks = {task("a"), task("b"), task("c")};
    inputs.ordered = inputs.tasks;
    inputs.completing = {"a", "b"};
    inputs.failedCompletionID = "b";
    const TasksListContent content = TasksListPresentation::content(inputs, 3, tasksBerlin.get());
    EXPECT_EQ(content.rows[0].iconSymbol, "checkmark.circle.fill");
    // Completing wins over failed.
    EXPECT_EQ(content.rows[1].iconSymbol, "checkmark.circle.fill");
    EXPECT_EQ(content.rows[1].accessibleValue, "Completion failed. Try again.");
    EXPECT_EQ(content.rows[2].iconSymbol, "circle");
    inputs.completing.clear();
    const TasksListContent failed = TasksListPresentation::content(inputs, 3, tasksBerlin.get());
    EXPECT_EQ(failed.rows[1].iconSymbol, "exclamationmark.circle.fill");
    EXPECT_EQ(failed.rows[1].iconColor, DesignTokens::tintError);
    EXPECT_EQ(TasksListPresentation::completeAction("x").id, "tasks.complete.x");
    EXPECT_EQ(TasksListPresentation::completeAction("x").kind, HUDActionKind::completeTask("x"));
}

}  // namespace
}  // namespace nimbrel
