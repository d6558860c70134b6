// The program's to-do peek over the composition root's harness: when its turn comes, a peek is shown only
// while it still says what the to-do list holds.
#include <gtest/gtest.h>

#include "app/todos/ToDoSource.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;
using testing_support::EventBuilder;

HUDEvent toDoPeek(std::uint8_t number, TaskContent content) {
    return EventBuilder{.id = testing_support::eventID(number),
                        .sourceID = SourceID::tasks(),
                        .kind = HUDKind::tasks,
                        .semanticKey = "tasks.today",
                        .content = std::move(content)}
        .build();
}

TEST(AppEnvironmentToDoPeekTest, APeekNoLongerTrueWhenItsTurnComesIsNotShown) {
    AppEnvironmentHarness harness;
    harness.edit([](SettingsSchema& document) { document.sources.toDosEnabled = true; });
    harness.startAndSettle();
    // The to-do application answers the first read from a thread of its own.
    const ToDoSource& source = harness.provided<ToDoSource>();
    const ToDoHub& hub = source.hub();
    ASSERT_TRUE(testing_support::waitUntil([&] { return hub.sourceState().value() != ToDoHub::SourceState::loading; },
                                           [&] { return harness.executor->runUntilIdle() > 0; }));
    const std::vector<TaskItem>& list = hub.tasks().value();
    const TaskDueJudge judge = source.dueClock().judge();
    const TaskContent now{.todayCount = static_cast<int>(list.size()),
                          .overdueCount = ToDoHub::overdueCount(list, judge),
                          .highlight = ToDoHub::highlight(list, judge)};

    TaskContent stale = now;
    stale.todayCount += 2;
    stale.overdueCount += 2;
    stale.highlight =
        TaskItem{.id = "done", .title = "Pay electricity bill", .due = judge.now() - Duration::seconds(3600)};
    harness.submit(toDoPeek(1, stale));
    EXPECT_FALSE(harness.activeEvent().has_value()) << "the to-dos it names were completed";

    harness.submit(toDoPeek(2, now));
    ASSERT_TRUE(harness.activeEvent().has_value());
    EXPECT_EQ(harness.activeEvent()->id(), testing_support::eventID(2));
}

}  // namespace
}  // namespace nimbrel
