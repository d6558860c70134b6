// The delayed action on the hand-driven clock: when its action runs, what keeps it from running, and the
// pending action it keeps when an action schedules or cancels while the clock comes due.
#include "core/time/DelayedAction.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/concurrency/LifetimeGuard.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/TimeValues.h"

namespace nimbrel {
namespace {

using testing_support::seconds;
using Log = std::vector<std::string>;

// What the actions act on; it writes into the test's log, which outlives it.
struct Owner {
    explicit Owner(Log& target) : log(target) {}

    Log& log;
    LifetimeGuard<Owner> lifetime{this, "Owner"};
};

// An action that writes `name` into its owner's log.
std::function<void(Owner&)> logging(std::string name) {
    return [name](Owner& target) { target.log.push_back(name); };
}

class DelayedActionTest : public ::testing::Test {
protected:
    void schedule(DelayedAction& action, std::int64_t delay, std::function<void(Owner&)> act) {
        action.schedule<Owner>(time, seconds(delay), owner->lifetime.weak(), std::move(act));
    }

    ManualTimeSource time;
    Log log;
    std::optional<Owner> owner{std::in_place, log};
};

TEST_F(DelayedActionTest, RunsOnceWhenItsDelayHasPassed) {
    DelayedAction action;
    schedule(action, 5, logging("due"));
    time.advance(Duration::milliseconds(4999));
    EXPECT_TRUE(log.empty());
    time.advance(Duration::milliseconds(1));
    EXPECT_EQ(log, Log{"due"});
    time.advance(seconds(60));
    EXPECT_EQ(log, Log{"due"});
}

TEST_F(DelayedActionTest, WhatKeepsThePendingActionFromRunning) {
    struct Case {
        const char* name;
        // Runs two seconds after an action was scheduled for five.
        std::function<void(std::optional<DelayedAction>&)> meanwhile;
        Log expected;
    };
    const std::vector<Case> cases{
        {"cancelled", [](std::optional<DelayedAction>& action) { action->cancel(); }, {}},
        {"the object gone", [](std::optional<DelayedAction>& action) { action.reset(); }, {}},
        {"the owner gone", [this](std::optional<DelayedAction>&) { owner.reset(); }, {}},
        {"replaced by a later one",
         [this](std::optional<DelayedAction>& action) { schedule(*action, 8, logging("replacement")); },
         {"replacement"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        owner.emplace(log);
        std::optional<DelayedAction> action(std::in_place);
        schedule(*action, 5, logging("first"));
        time.advance(seconds(2));
        c.meanwhile(action);
        time.advance(seconds(5));
        EXPECT_TRUE(log.empty());
        time.advance(seconds(3));
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(time.pendingSleeperCount(), 0u);
    }
}

TEST_F(DelayedActionTest, AnActionThatCameDueButHasNotRunStopsWhenAnEarlierOneCancelsOrReplacesIt) {
    // Both are due at the same instant; the first to run acts on the second, whose wait is already over.
    DelayedAction first;
    DelayedAction second;
    schedule(first, 5, [&second](Owner& target) {
        target.log.push_back("first");
        second.cancel();
    });
    schedule(second, 5, logging("second"));
    time.advance(seconds(5));
    EXPECT_EQ(log, Log{"first"});

    log.clear();
    schedule(first, 5, [this, &second](Owner& target) {
        target.log.push_back("first");
        schedule(second, 1, logging("second, again"));
    });
    schedule(second, 5, logging("second"));
    time.advance(seconds(5));
    EXPECT_EQ(log, Log{"first"});
    time.advance(seconds(1));
    EXPECT_EQ(log, (Log{"first", "second, again"}));
}

TEST_F(DelayedActionTest, AnActionDueAtOnceRunsInsideScheduleAndKeepsTheSuccessorItSchedules) {
    DelayedAction action;
    schedule(action, 0, [this, &action](Owner& target) {
        target.log.push_back("now");
        schedule(action, 3, logging("successor"));
    });
    EXPECT_EQ(log, Log{"now"});
    time.advance(seconds(3));
    EXPECT_EQ(log, (Log{"now", "successor"}));
}

}  // namespace
}  // namespace nimbrel
