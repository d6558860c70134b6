/*
 * Turns the state of the to-do hub into plain values that a view can compare and draw. gather
 * copies that state together with the current time, and content builds a single judge from the
 * time. The overdue count, the order and the deadline labels all use this judge, so they refer to
 * the same moment. When there are no tasks, content returns the line from emptyPresentation
 * instead of rows. No state is kept between calls.
 */
#include "app/today/TasksListPresentation.h"

#include <algorithm>
#include <cstdint>

#include "app/design/DesignTokens.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/today/AgendaRowsPresentation.h"

namespace nimbrel::TasksListPresentation {

namespace {

using NimbrelLocalization::text;
using State = ToDoHub::SourceState;

// A due time this little past still reads as due today.
constexpr Duration overdueGrace = Duration::seconds(60);

// The caller passes one judge for the whole list, so that labels of different rows cannot disagree
// about what today is.
TaskRowLook row(const TaskItem& task, const TasksListInputs& inputs, const TaskDueJudge& judge) {
    TaskRowLook look{.id = task.id, .title = AgendaRowsPresentation::oneLine(task.title)};
    if (task.due) {
        look.deadline = deadlineLabel(*task.due, judge);
    } else if (task.tag) {
        look.tag = AgendaRowsPresentation::oneLine(*task.tag);
    }
    look.isCompleting = inputs.completing.contains(task.id);
    // An unset failedCompletionID equals no id, so without a recorded failure this is false for
    // every row.
    look.didFail = inputs.failedCompletionID == task.id;
    if (look.isCompleting) {
        look.iconSymbol = QStringLiteral("checkmark.circle.fill");
        look.iconColor = DesignTokens::tintCharge;
    } else if (look.didFail) {
        look.iconSymbol = QStringLiteral("exclamationmark.circle.fill");
        look.iconColor = DesignTokens::tintError;
    } else {
        look.iconSymbol = QStringLiteral("circle");
        look.iconColor = DesignTokens::textSecondary;
    }
    if (look.didFail) look.accessibleValue = text("Completion failed. Try again.");
    return look;
}

}  // namespace

TasksListInputs gather(const ToDoHub& hub, Date now, bool canOpenSystemSettings) {
    // The fields are copies, so later changes in the hub do not reach a content calculation that
    // uses them.
    return {.tasks = hub.tasks().value(),
            .completing = hub.completing(),
            .failedCompletionID = hub.failedCompletionID().value(),
            .sourceState = hub.sourceState().value(),
            .now = now,
            .canOpenSystemSettings = canOpenSystemSettings};
}

TasksEmptyPresentation emptyPresentation(State state, bool canOpenSystemSettings) {
    // Shared by the two states whose remedy lies in the source settings, disabled and
    // appUnavailable.
    const TasksRecoveryButton sources{text("Sources"), QStringLiteral("gearshape"),
                                      TasksRecoveryAction::openSourcesSettings};
    switch (state) {
    case State::disabled:
        return {QStringLiteral("checklist"), text("Off"), DesignTokens::textSecondary, false, sources};
    case State::loading:
        return {QStringLiteral("clock"), text("Collecting…"), DesignTokens::textSecondary, true, std::nullopt};
    case State::appUnavailable:
        return {QStringLiteral("xmark.app"), text("Not running"), DesignTokens::textSecondary, false, sources};
    case State::notRunning:
        return {QStringLiteral("app.dashed"), text("Open your tasks app to see today's tasks"),
                DesignTokens::textSecondary, false,
                TasksRecoveryButton{text("Open Tasks App"), QStringLiteral("arrow.up.forward"),
                                    TasksRecoveryAction::openTasks}};
    case State::needsPermission:
        return {QStringLiteral("hand.raised.fill"), text("Needs permission"), DesignTokens::tintWarning, false,
                canOpenSystemSettings
                    ? std::optional(TasksRecoveryButton{text("Open Desktop Settings"), QStringLiteral("gearshape"),
                                                        TasksRecoveryAction::openSystemSettings})
                    : std::nullopt};
    // content asks for this line when the task list is empty, so an active source here means that
    // nothing is left to do.
    case State::active:
        return {QStringLiteral("checkmark.circle"), text("All done for today"), DesignTokens::tintCharge, false,
                std::nullopt};
    case State::failed:
        return {QStringLiteral("exclamationmark.triangle.fill"), text("Failed to start"), DesignTokens::tintWarning,
                false,
                TasksRecoveryButton{text("Retry"), QStringLiteral("arrow.clockwise"), TasksRecoveryAction::retry}};
    }
    // Reached only by a value that matches no case; it gives a blank line without a button.
    return {};
}

TaskDeadline deadlineLabel(const TaskDue& due, const TaskDueJudge& judge) {
    // Null when the due is not a point in time; the judge then decides alone, without the grace.
    const auto* time = std::get_if<WallInstant>(&due);
    // The comparison is strict: a due time of 12:00:00 is not yet overdue at 12:01:00, but it is
    // one second later.
    const bool overdue = time ? *time < judge.now() - overdueGrace : judge.isOverdue(due);
    if (overdue) return {text("Overdue"), true};
    // The count has 64 bits while the format takes an int, so the clamp below has to come before
    // the cast. A count of 5 passes unchanged, and -1 becomes 0.
    const std::int64_t days = judge.daysFromToday(due).count();
    if (days == 0) return {text("Today"), false};
    if (days == 1) return {text("Tomorrow"), false};
    // A due time within the grace but on the day before counts no day back.
    return {localizedFormat("%dd", static_cast<int>(std::clamp<std::int64_t>(days, 0, 1'000'000))), false};
}

TasksListContent content(const TasksListInputs& inputs, int maxRows, const icu::Calendar* calendar) {
    // A time that cannot be converted is replaced by a default WallInstant, so the judge still
    // gets a value.
    const TaskDueJudge judge(
        WallInstant::fromSecondsSinceReferenceDate(inputs.now.secondsSinceReferenceDate).value_or(WallInstant()),
        calendar);
    // Counts over the full list, so overdue tasks beyond maxRows are included.
    TasksListContent content{.overdueCount = ToDoHub::overdueCount(inputs.tasks, judge)};
    if (inputs.tasks.empty()) {
        content.empty = emptyPresentation(inputs.sourceState, inputs.canOpenSystemSettings);
        return content;
    }
    // Ordering comes before the cut, so the rows kept are the first in display order and not the
    // first in the hub's list.
    const std::vector<TaskItem> ordered = ToDoHub::ordered(inputs.tasks, judge);
    // A negative maxRows must become 0 before the cast, as it would otherwise turn into a huge
    // unsigned limit.
    const std::size_t limit = static_cast<std::size_t>(std::max(0, maxRows));
    for (std::size_t index = 0; index < ordered.size() && index < limit; ++index) {
        content.rows.push_back(row(ordered[index], inputs, judge));
    }
    // Eight tasks with maxRows 5 leave 3; four tasks give -1, which is raised to 0. A negative
    // maxRows counts as 0, so all tasks then overflow.
    content.overflow = std::max(0, static_cast<int>(inputs.tasks.size()) - std::max(0, maxRows));
    return content;
}

QString overflowText(int count) {
    return localizedFormat("+%d more", count);
}

QString overdueText(int count) {
    return localizedFormat("%d overdue", count);
}

// The task id is part of the descriptor's id, so actions for different tasks stay distinct.
HUDActionDescriptor completeAction(const std::string& taskID) {
    return {"tasks.complete." + taskID, HUDActionKind::completeTask(taskID), false};
}

}  // namespace nimbrel::TasksListPresentation
