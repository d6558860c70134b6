/*
 * Checks the hub by direct calls, with no provider, executor or clock: a due time is a plain
 * number of seconds, overdue when negative. The first two tests read the order, overdue count and
 * highlight the hub derives from its list, and the third counts observer calls. The last follows
 * completing ids and the failure mark through refreshes, where `setTasks` comes before
 * `reconcileAfterRefresh`, which compares them with the new list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/todos/ThingsHub.h"

namespace nimbrel {
namespace {

TaskItem dated(std::string id, std::optional<double> due) {
    return TaskItem{.id = id, .title = "To-do " + id, .dueInSeconds = due};
}

std::vector<std::string> ids(const std::vector<TaskItem>& tasks) {
    std::vector<std::string> result;
    for (const TaskItem& task : tasks) {
        result.push_back(task.id);
    }
    return result;
}

TEST(ThingsHubTests, ordersDatedToDosMostOverdueFirstThenUndatedInListOrder) {
    ThingsHub hub;
    hub.setTasks({dated("a", -10), dated("b", std::nullopt), dated("c", -50), dated("d", 5), dated("e", std::nullopt),
                  dated("f", 0), dated("g", -50)});
    // The two at -50 tie and keep their list order, c before g; -10, 0 and 5 follow.
    EXPECT_EQ(ids(hub.ordered()), (std::vector<std::string>{"c", "g", "a", "f", "d", "b", "e"}));
    // Zero is dated but not overdue.
    EXPECT_EQ(hub.overdueCount(), 3);
    EXPECT_EQ(hub.highlight()->id, "c");
}

TEST(ThingsHubTests, highlightsTheFirstToDoWhenNoneIsDated) {
    ThingsHub hub;
    EXPECT_EQ(hub.highlight(), std::nullopt);
    EXPECT_EQ(hub.overdueCount(), 0);
    hub.setTasks({dated("x", std::nullopt), dated("y", std::nullopt)});
    EXPECT_EQ(hub.highlight()->id, "x");
    EXPECT_EQ(hub.ordered(), hub.tasks().value());
}

TEST(ThingsHubTests, equalWritesNotifyNobody) {
    ThingsHub hub;
    int changes = 0;
    const Subscription tasks = hub.tasks().addObserver([&](const auto&) { ++changes; });
    const Subscription state = hub.sourceState().addObserver([&](auto) { ++changes; });
    const Subscription enabled = hub.isEnabled().addObserver([&](bool) { ++changes; });
    hub.setTasks({dated("a", 1)});
    hub.setSourceState(ThingsHub::SourceState::active);
    hub.setEnabled(true);
    // One call for each observer: every write differed from the starting value, and subscribing
    // alone called nobody.
    EXPECT_EQ(changes, 3);
    hub.setTasks({dated("a", 1)});
    hub.setSourceState(ThingsHub::SourceState::active);
    hub.setEnabled(true);
    EXPECT_EQ(changes, 3);
    // The id is the same, but a due of 2 instead of 1 makes the lists unequal.
    hub.setTasks({dated("a", 2)});
    EXPECT_EQ(changes, 4);
}

TEST(ThingsHubTests, completionBookkeepingFollowsTheList) {
    ThingsHub hub;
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
    // Though still listed, "a" is absent because its recorded refusal already took it out; the
    // refresh drops "b".
    EXPECT_EQ(hub.completing(), (std::set<std::string>{"c"}));

    // A failure of a to-do that left the list marks nothing.
    hub.recordCompletionResult("b", false);
    EXPECT_EQ(hub.failedCompletionID().value(), std::nullopt);
    hub.recordCompletionResult("c", false);
    EXPECT_EQ(hub.failedCompletionID().value(), "c");
    hub.setTasks({dated("a", 1)});
    // The failed "c" is no longer listed, so its mark goes too.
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
