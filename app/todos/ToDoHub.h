#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/ObserverList.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/TaskItem.h"
#include "core/tasks/TaskDueJudge.h"

namespace nimbrel {

// The to-dos as the views read them: what the to-do source last learned of the Today list, and which
// completions are under way or failed. The source is its only writer. A write of an equal value notifies
// nobody, but the completion bookkeeping announces `completing` every time it runs. Main thread only.
class ToDoHub {
public:
    // The state of the to-do source as the person sees it.
    enum class SourceState {
        // The source is stopped.
        disabled,
        // The source started, or a refresh that shows progress runs, and the application is installed.
        loading,
        // The to-do application is not installed.
        appUnavailable,
        // It is installed but does not run.
        notRunning,
        // The system refused the program's request to the application.
        needsPermission,
        // The last read returned the list (or one failure was absorbed while a list was shown).
        active,
        // Reading failed and no list is shown.
        failed,
    };

    ToDoHub() = default;
    ToDoHub(const ToDoHub&) = delete;
    ToDoHub& operator=(const ToDoHub&) = delete;

    ObservableReader<SourceState> sourceState() const { return ObservableReader(sourceState_); }
    ObservableReader<bool> isEnabled() const { return ObservableReader(isEnabled_); }
    // The open to-dos of the Today list in the list's order, with their dues as read.
    ObservableReader<std::vector<TaskItem>> tasks() const { return ObservableReader(tasks_); }
    // The last read reached the application's data.
    ObservableReader<bool> authorized() const { return ObservableReader(authorized_); }
    // The application is installed.
    ObservableReader<bool> available() const { return ObservableReader(available_); }
    // The to-dos whose completion is under way.
    const std::set<std::string>& completing() const { return completing_; }
    [[nodiscard]] Subscription addCompletingObserver(std::function<void(const std::set<std::string>&)> observer) const {
        return completingObservers_.add(std::move(observer));
    }
    // The to-do whose last completion failed, while it is still listed.
    ObservableReader<std::optional<std::string>> failedCompletionID() const {
        return ObservableReader(failedCompletionID_);
    }

    // --- Derived from a list, as `judge` sees its dues at the moment of reading -------------------------------
    // The to-dos whose due has passed.
    static int overdueCount(const std::vector<TaskItem>& tasks, const TaskDueJudge& judge);
    // The to-do a peek features: the dated one that falls due first (the earliest listed among equals), else
    // the first; none without to-dos.
    static std::optional<TaskItem> highlight(const std::vector<TaskItem>& tasks, const TaskDueJudge& judge);
    // Dated to-dos first, the one that falls due first first (equals in list order), then the undated in list
    // order.
    static std::vector<TaskItem> ordered(std::vector<TaskItem> tasks, const TaskDueJudge& judge);

    // --- Written by the to-do source ----------------------------------------------------------------------
    void setSourceState(SourceState state);
    void setEnabled(bool enabled);
    void setTasks(std::vector<TaskItem> tasks);
    void setAuthorized(bool authorized);
    void setAvailable(bool available);

    // A completion was sent: any earlier failure mark goes, and the id is under way.
    void markCompleting(const std::string& id);
    // The completion ended: the id is no longer under way; a failure marks it while it is listed.
    void recordCompletionResult(const std::string& id, bool succeeded);
    // After the list was read again: only listed to-dos stay under way or marked as failed.
    void reconcileAfterRefresh();
    // The source stopped: nothing is under way or failed.
    void clearCompleting();

private:
    void announceCompleting();

    ObservableValue<SourceState> sourceState_{SourceState::disabled};
    ObservableValue<bool> isEnabled_{false};
    ObservableValue<std::vector<TaskItem>> tasks_;
    ObservableValue<bool> authorized_{false};
    ObservableValue<bool> available_{false};
    std::set<std::string> completing_;
    mutable ObserverList<void(const std::set<std::string>&)> completingObservers_;
    ObservableValue<std::optional<std::string>> failedCompletionID_;
    ThreadAffinity affinity_{"ToDoHub"};
};

}  // namespace nimbrel
