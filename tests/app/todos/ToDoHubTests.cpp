#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/todos/ToDoHub.h"

namespace nimbrel {
namespace {

// 2030-06-12 10:00 UTC; days are counted in UTC.
const TaskDueJudge hubJudge(WallInstant::fromEpoch(Duration::seconds(1'907'488'800)), nullptr);

// Due that many seconds from the judge's now.
TaskItem dated(std::string id, std::optional<std::int64_t> due) {
    return TaskItem{.id = id,
                    .title = "To-do " + id,
                    .due = due ? std::optional<TaskDue>(hubJudge.now() + Duration::seconds(*due)) : std::nullopt};
}

TaskItem dueOn(std::string id, std::chrono::days fromToday) {
    return TaskItem{.id = id, .title = "To-do " + id, .due = hubJudge.today() + fromToday};
}

std::vector<std::string> ids(const std::vector<TaskItem>& tasks) {
    std::vector<std::string> result;
    for (const TaskItem& task : tasks) {
        result.push_back(task.id);
    }
    return result;
}

// Due dates fall due at their day's end: after every time of that day, before the next day's.
TEST(ToDoHubTests, ordersDatedToDosFirstDueFirstThenUndatedInListOrder) {
    const std::vector<TaskItem> tasks{dated("a", -10),
                                      dated("b", std::nullopt),
                                      dated("c", -50),
                                      dated("d", 5),
                                      dueOn("h", std::chrono::days(0)),
                                      dated("e", std::nullopt),
                                      dated("f", 0),
                                      dated("g", -50),
                                      dueOn("i", std::chrono::days(-1))};
    EXPECT_EQ(ids(ToDoHub::ordered(tasks, hubJudge)),
              (std::vector<std::string>{"i", "c", "g", "a", "f", "d", "h", "b", "e"}));
    // A due now and a due date of today have not passed.
    EXPECT_EQ(ToDoHub::overdueCount(tasks, hubJudge), 4);
    EXPECT_EQ(ToDoHub::highlight(tasks, hubJudge)->id, "i");
}

TEST(ToDoHubTests, highlightsTheFirstToDoWhenNoneIsDated) {
    EXPECT_EQ(ToDoHub::highlight({}, hubJudge), std::nullopt);
    EXPECT_EQ(ToDoHub::overdueCount({}, hubJudge), 0);
    const std::vector<TaskItem> undated{dated("x", std::nullopt), dated("y", std::nullopt)};
    EXPECT_EQ(ToDoHub::highlight(undated, hubJudge)->id, "x");
    EXPECT_EQ(ToDoHub::ordered(undated, hubJudge), undated);
}

TEST(ToDoHubTests, equalWritesNotifyNobody) {
    ToDoHub hub;
    int changes = 0;
    const Subscription tasks = hub.tasks().addObserver([&](const auto&) { ++changes; });
    const Subscription state = hub.sourceState().addObserver([&](auto) { ++changes; });
    const Subscription enabled = hub.isEnabled().addObserver([&](bool) { ++changes; });
    hub.setTasks({dated("a", 1)});
    hub.setSourceState(ToDoHub::SourceState::active);
    hub.setEnabled(true);
    EXPECT_EQ(changes, 3);
    hub.setTasks({dated("a", 1)});
    hub.setSourceState(ToDoHub::SourceState::active);
    hub.setEnabled(true);
    EXPECT_EQ(changes, 3);
    hub.setTasks({dated("a", 2)});
    EXPECT_EQ(changes, 4);
}

TEST(ToDoHubTests, completionBookkeepingFollowsTheList) {
    ToDoHub hub;
    std::vector<std::set<std::string>> announced;
    const Subscription completing =
        hub.addCompletingObserver([&](const std::set<std::string>& ids) { announced.push_back(ids); });
    hub.setTasks({dated("a", 1), dated("b", 2), dated("c", 3)});

    // A refused completion of a listed to-do marks it; marking another clears that mark.
    hub.markCompleting("a");
    hub.recordCompletionResult("a", false);
    EXPECT_EQ(hub.failedCompletionID().value(), "a");
    hub.markCompleting("b");
    EXPECT_EQ(hub.failedCompletionID().value(), std::nullopt);
    hub.markCompleting("c");

    // The refresh drops exactly the ids no longer listed.
    hub.setTasks({dated("a", 1), dated("c", 3)});
    hub.reconcileAfterRefresh();
    EXPECT_EQ(hub.completing(), (std::set<std::string>{"c"}));

    // A failure of a to-do that left the list marks nothing.
    hub.recordCompletionResult("b", false);
    EXPECT_EQ(hub.failedCompletionID().value(), std::nullopt);
    hub.recordCompletionResult("c", false);
    EXPECT_EQ(hub.failedCompletionID().value(), "c");
    hub.setTasks({dated("a", 1)});
    hub.reconcileAfterRefresh();
    EXPECT_EQ(hub.failedCompletionID().value(), std::nullopt);

    hub.markCompleting("a");
    hub.clearCompleting();
    EXPECT_TRUE(hub.completing().empty());
    // Every operation announced the set, an unchanged one too (the refresh that left {} as {}).
    EXPECT_EQ(announced.size(), 10U);
}

}  // namespace
}  // namespace nimbrel
