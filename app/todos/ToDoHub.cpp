/*
 * Holds the observable to-do state and derives counts and orderings from a list. Every writer
 * checks the thread first, then sets a value or updates the completion bookkeeping. A completion
 * runs from markCompleting() to recordCompletionResult(); reconcileAfterRefresh() belongs after
 * setTasks(), because it compares the bookkeeping with the list now stored.
 */
#include "app/todos/ToDoHub.h"

#include <algorithm>
#include <ranges>

namespace nimbrel {

namespace {

// Dated before undated, and among the dated the one that falls due first.
bool fallsDueFirst(const TaskItem& task, const TaskItem& other, const TaskDueJudge& judge) {
    // Two undated to-dos, or two equal dues, come before each other in neither direction. The sort
    // and the minimum search need this strict ordering, and it makes them treat such pairs as
    // equal.
    return task.due && (!other.due || judge.isEarlier(*task.due, *other.due));
}

}  // namespace

int ToDoHub::overdueCount(const std::vector<TaskItem>& tasks, const TaskDueJudge& judge) {
    return static_cast<int>(std::ranges::count_if(
        tasks, [&judge](const TaskItem& task) { return task.due && judge.isOverdue(*task.due); }));
}

std::optional<TaskItem> ToDoHub::highlight(const std::vector<TaskItem>& tasks, const TaskDueJudge& judge) {
    // Without this, min_element would return the end iterator and dereferencing it would be
    // undefined.
    if (tasks.empty()) return std::nullopt;
    return *std::ranges::min_element(
        tasks, [&judge](const TaskItem& a, const TaskItem& b) { return fallsDueFirst(a, b, judge); });
}

std::vector<TaskItem> ToDoHub::ordered(std::vector<TaskItem> tasks, const TaskDueJudge& judge) {
    // A stable sort keeps the list order among equal dues and among the undated.
    std::ranges::stable_sort(tasks,
                             [&judge](const TaskItem& a, const TaskItem& b) { return fallsDueFirst(a, b, judge); });
    return tasks;
}

void ToDoHub::setSourceState(SourceState state) {
    affinity_.check();
    sourceState_.set(state);
}

void ToDoHub::setEnabled(bool enabled) {
    affinity_.check();
    isEnabled_.set(enabled);
}

void ToDoHub::setTasks(std::vector<TaskItem> tasks) {
    affinity_.check();
    tasks_.set(std::move(tasks));
}

void ToDoHub::setAuthorized(bool authorized) {
    affinity_.check();
    authorized_.set(authorized);
}

void ToDoHub::setAvailable(bool available) {
    affinity_.check();
    available_.set(available);
}

void ToDoHub::markCompleting(const std::string& id) {
    affinity_.check();
    failedCompletionID_.set(std::nullopt);
    completing_.insert(id);
    announceCompleting();
}

void ToDoHub::recordCompletionResult(const std::string& id, bool succeeded) {
    affinity_.check();
    completing_.erase(id);
    announceCompleting();
    // A refresh may have dropped the to-do while its completion ran; a failure mark would then
    // point at nothing on the list.
    const bool listed = std::ranges::any_of(tasks_.value(), [&](const TaskItem& task) { return task.id == id; });
    failedCompletionID_.set(!succeeded && listed ? std::optional(id) : std::nullopt);
}

void ToDoHub::reconcileAfterRefresh() {
    affinity_.check();
    std::set<std::string> listed;
    for (const TaskItem& task : tasks_.value()) {
        listed.insert(task.id);
    }
    // With a and b under way and a new list of b and c, only b stays; it remains until its result
    // is recorded.
    std::erase_if(completing_, [&](const std::string& id) { return !listed.contains(id); });
    announceCompleting();
    if (const auto& failed = failedCompletionID_.value(); failed && !listed.contains(*failed)) {
        failedCompletionID_.set(std::nullopt);
    }
}

void ToDoHub::clearCompleting() {
    affinity_.check();
    completing_.clear();
    announceCompleting();
    failedCompletionID_.set(std::nullopt);
}

void ToDoHub::announceCompleting() {
    // Observers get a copy, so one that calls back into the hub and changes the set does not alter
    // what the others are being told.
    const std::set<std::string> announced = completing_;
    completingObservers_.notify(announced);
}

}  // namespace nimbrel
