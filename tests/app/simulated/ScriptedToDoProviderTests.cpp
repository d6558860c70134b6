// The scripted to-do provider over a script runner and the simulated system's to-do application: what it
// reads, completes and refuses, and that nothing is sent to an application that does not run.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/simulated/ScriptedToDoProvider.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/simulated/ScriptRunner.h"
#include "platform/simulated/SimulatedScriptEngine.h"
#include "platform/simulated/SimulatedWorkspaceClient.h"
#include "tests/app/todos/ToDoProviderCalls.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using FetchKind = ToDoFetchResult::Kind;
constexpr const char* toDoApplication = "org.gnome.Todo";

// Connects the provider to a real script runner over a simulated engine, so a call passes through
// script text, execution and reply parsing before its effect on the simulated system is checked.
class ScriptedToDoProviderTest : public ::testing::Test {
protected:
    ScriptedToDoProviderTest() {
        // Three to-dos cover the reading rules: one with all details and an overdue date, one
        // already completed, and one with just a title and an identifier.
        system.update([](SimulatedSystemState& state) {
            state.applications.installed = {toDoApplication};
            state.applications.running = {toDoApplication};
            state.toDoApplication.toDos = {
                {.title = "Pay rent", .id = "r-1", .dueInSeconds = -3600, .listName = "Home", .tags = "Errand, Home"},
                {.title = "Done already", .id = "d-2", .completed = true},
                {.title = "Call back", .id = "c.3"},
            };
        });
    }

    // A fetch that hasn't finished after draining is reported as failed, so a test expecting a
    // failure can't tell the two apart.
    ToDoFetchResult fetch() {
        std::optional<ToDoFetchResult> result;
        spawn(testing_support::fetchInto(provider, &result)).detach();
        drain();
        return result.value_or(ToDoFetchResult::of(FetchKind::failed));
    }
    // Here an unfinished call stays visible: the result is empty, which equals neither true nor
    // false.
    std::optional<bool> complete(std::string id) {
        std::optional<bool> result;
        spawn(testing_support::completeInto(provider, std::move(id), &result)).detach();
        drain();
        return result;
    }
    // Work on one executor can queue more on the other, as when a script's reply goes back to the
    // main one. Both are run in each pass until a whole pass finds nothing to do.
    void drain() {
        while (scripts->runUntilIdle() + main->runUntilIdle() > 0) {
        }
    }
    // An unknown identifier also gives false, so a false answer says something about a to-do only
    // if its identifier exists.
    bool completed(const std::string& id) const {
        for (const SimulatedToDo& toDo : system.state().toDoApplication.toDos) {
            if (toDo.id == id) return toDo.completed;
        }
        return false;
    }

    // Later members hold on to earlier ones, down to the provider, which is built from the runner,
    // the workspace and the clock. Moving one up would use members that aren't constructed yet.
    SimulatedSystem system;
    ManualTimeSource clock;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::shared_ptr<ManualExecutor> scripts = std::make_shared<ManualExecutor>();
    std::shared_ptr<ScriptRunner> runner =
        std::make_shared<ScriptRunner>(std::make_shared<SimulatedScriptEngine>(system, clock, main), scripts, *main);
    std::shared_ptr<testing_support::RecordingWorkspaceClient> desktop =
        std::make_shared<testing_support::RecordingWorkspaceClient>();
    SimulatedWorkspaceClient workspace{system, desktop};
    // When the scripts are sent: 2030-06-12 10:00 UTC.
    ManualWallClock wallClock{WallInstant::fromEpoch(Duration::seconds(1'907'488'800))};
    ScriptedToDoProvider provider{runner, workspace, wallClock};
};

// A due offset counts from the script's start: the to-do is due at the instant it names then, however old
// the list grows.
TEST_F(ScriptedToDoProviderTest, readsTheOpenToDosOfTheTodayList) {
    EXPECT_TRUE(provider.isInstalled());
    const WallInstant anHourBeforeTheScript = wallClock.now() - Duration::seconds(3600);
    // The completed to-do is left out and the others keep their order. An offset of -3600 seconds
    // from 10:00 gives a due time of 09:00, and of the tags "Errand, Home" the first one is kept.
    EXPECT_EQ(fetch(), ToDoFetchResult::list({
                           TaskItem{.id = "r-1",
                                    .title = "Pay rent",
                                    .due = anHourBeforeTheScript,
                                    .listName = "Home",
                                    .tag = "Errand"},
                           TaskItem{.id = "c.3", .title = "Call back"},
                       }));
}

TEST_F(ScriptedToDoProviderTest, completesAToDoAndRefusesAnUnsafeID) {
    EXPECT_EQ(complete("c.3"), true);
    EXPECT_TRUE(completed("c.3"));
    EXPECT_EQ(complete("unknown"), false);
    // The quote and line break would end the literal and start another command, so this identifier
    // is refused. It begins with r-1, and the check at the end confirms that this to-do wasn't
    // completed through it.
    EXPECT_EQ(complete("r-1\" to completed\ntell application \"Files"), false);
    EXPECT_EQ(complete(""), false);
    EXPECT_FALSE(completed("r-1"));
}

TEST_F(ScriptedToDoProviderTest, sendsNothingToAnApplicationThatDoesNotRun) {
    // The application stays installed, which is why it can still be opened further down.
    system.update([](SimulatedSystemState& state) { state.applications.running.clear(); });
    // The engine would answer a script with error -600 (a failure): notRunning means none was sent.
    EXPECT_EQ(fetch().kind, FetchKind::notRunning);
    EXPECT_EQ(complete("c.3"), false);
    EXPECT_FALSE(completed("c.3"));
    // Opening the list is allowed while the application is stopped, and it starts the application,
    // unlike fetching and completing.
    EXPECT_TRUE(provider.openToday());
    EXPECT_TRUE(system.state().applications.isRunning(toDoApplication));
}

TEST_F(ScriptedToDoProviderTest, refusedAndFailingScriptsAreTheirOutcomes) {
    system.update([](SimulatedSystemState& state) { state.toDoApplication.automationDenied = true; });
    EXPECT_EQ(fetch().kind, FetchKind::automationDenied);
    // Completing has a plain yes or no answer, so a denial and a failure both end as false; the
    // fetch result is where the two can be told apart.
    EXPECT_EQ(complete("c.3"), false);
    // The denial is lifted first so that the failure is seen on its own.
    system.update([](SimulatedSystemState& state) {
        state.toDoApplication.automationDenied = false;
        state.toDoApplication.fails = true;
    });
    EXPECT_EQ(fetch().kind, FetchKind::failed);
    EXPECT_FALSE(completed("c.3"));
}

}  // namespace
}  // namespace nimbrel
