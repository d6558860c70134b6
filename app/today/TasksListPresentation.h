#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unicode/calendar.h>
#include <QString>

#include "app/todos/ToDoHub.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/Date.h"
#include "core/events/HUDActionDescriptor.h"
#include "core/events/TaskItem.h"
#include "core/tasks/TaskDueJudge.h"

namespace nimbrel {

// What a recovery button of the empty to-do list does.
enum class TasksRecoveryAction { openSourcesSettings, openTasks, openSystemSettings, retry };

struct TasksRecoveryButton {
    QString title{};
    QString symbol{};
    TasksRecoveryAction action{};

    bool operator==(const TasksRecoveryButton&) const = default;
};

// The one line an empty list shows: why it is empty, and what helps.
struct TasksEmptyPresentation {
    QString symbol{};
    QString text{};
    RGBAColor tint{};
    // A small progress indicator stands in for the symbol.
    bool isLoading = false;
    std::optional<TasksRecoveryButton> recovery{};

    bool operator==(const TasksEmptyPresentation&) const = default;
};

// A deadline chip's text, and whether it is drawn as overdue.
struct TaskDeadline {
    QString text{};
    bool overdue = false;

    bool operator==(const TaskDeadline&) const = default;
};

// One to-do row.
struct TaskRowLook {
    std::string id{};
    // The to-do's title, outside text drawn as plain text.
    QString title{};
    // The chip when the to-do has a deadline; otherwise its tag, when it has one.
    std::optional<TaskDeadline> deadline{};
    std::optional<QString> tag{};
    bool isCompleting = false;
    bool didFail = false;
    // The complete button's symbol and colour: completing wins over failed.
    QString iconSymbol{};
    RGBAColor iconColor{};
    // "Completion failed. Try again." after a failed completion, else empty.
    QString accessibleValue{};

    bool operator==(const TaskRowLook&) const = default;
};

// The list under its header.
struct TasksListContent {
    int overdueCount = 0;
    std::vector<TaskRowLook> rows{};
    // The to-dos beyond the rows shown; 0 shows no "+N more" line.
    int overflow = 0;
    // Present only while the hub lists no to-do.
    std::optional<TasksEmptyPresentation> empty{};

    bool operator==(const TasksListContent&) const = default;
};

// What the list reads of the to-do hub.
struct TasksListInputs {
    std::vector<TaskItem> tasks{};
    std::set<std::string> completing{};
    std::optional<std::string> failedCompletionID{};
    ToDoHub::SourceState sourceState = ToDoHub::SourceState::disabled;
    Date now{};
    // Whether the desktop has a settings application to open.
    bool canOpenSystemSettings = true;
};

namespace TasksListPresentation {

TasksListInputs gather(const ToDoHub& hub, Date now, bool canOpenSystemSettings);

// A refused permission offers the desktop's settings only where it has a settings application.
TasksEmptyPresentation emptyPresentation(ToDoHub::SourceState state, bool canOpenSystemSettings);

// "Overdue" for a due date before today or a due time more than 60 s past; else "Today", "Tomorrow" or "%dd"
// with the days from today to the due's date (0 for a due time within the grace but on the day before), all
// as `judge` sees them.
TaskDeadline deadlineLabel(const TaskDue& due, const TaskDueJudge& judge);

// The first `maxRows` to-dos of the hub's display order and how many more there are, with the overdue count
// and the deadlines as they stand at `inputs.now`, days counted in `calendar`'s zone.
TasksListContent content(const TasksListInputs& inputs, int maxRows, const icu::Calendar* calendar);

// "+N more" (localized) and "%d overdue" (localized).
QString overflowText(int count);
QString overdueText(int count);

// The action a row's complete button performs through the dispatcher.
HUDActionDescriptor completeAction(const std::string& taskID);
}  // namespace TasksListPresentation
}  // namespace nimbrel
