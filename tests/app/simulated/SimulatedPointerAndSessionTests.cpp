// The simulated pointer and workspace, and the scenario keys that move them.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/concurrency/ManualExecutor.h"
#include "platform/simulated/SimulatedPointerClient.h"
#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedSleepWakeClient.h"
#include "platform/simulated/SimulatedStateKeys.h"
#include "platform/simulated/SimulatedWorkspaceEventsClient.h"

namespace nimbrel {
namespace {

// The clients are made in the tests and not here, because the order in which they are made decides
// the order of the workspace events they tell.
class SimulatedPointerAndSessionTest : public ::testing::Test {
protected:
    // Each call is one update; observers hear of it when the test runs mainExecutor.
    void play(const char* set) {
        system.update(
            [&](SimulatedSystemState& state) { SimulatedStateKeys::apply(nlohmann::json::parse(set), state); });
    }

    SimulatedSystem system;
    std::shared_ptr<ManualExecutor> mainExecutor = std::make_shared<ManualExecutor>();
};

TEST_F(SimulatedPointerAndSessionTest, ThePointerMovesWhereTheScenarioPutsItOnceATurn) {
    SimulatedPointerClient pointer(system, mainExecutor);
    std::vector<PointerActivity> told;
    const Subscription observation =
        pointer.observe([&](const PointerActivity& activity) { told.push_back(activity); });

    play(R"({"pointerLocation": [120.5, 40]})");
    EXPECT_EQ(pointer.location(), (Point{120.5, 40})) << "read afresh";
    EXPECT_TRUE(told.empty()) << "told on the main executor";
    // A second move before the executor runs replaces the first, so one activity with the last
    // place is told and 120.5, 40 is passed over.
    play(R"({"pointerLocation": [-300, 900]})");
    mainExecutor->runUntilIdle();
    EXPECT_EQ(told, (std::vector<PointerActivity>{{.kind = PointerActivity::Kind::moved, .location = {-300, 900}}}));

    // This update does change something, the session, so the pointer client must stay silent
    // because the location is equal, not because the whole state is.
    play(R"({"pointerLocation": [-300, 900], "sessionActive": false})");
    mainExecutor->runUntilIdle();
    EXPECT_EQ(told.size(), 1u) << "the same place again is no move";
}

TEST_F(SimulatedPointerAndSessionTest, TheWorkspaceTellsActivationsWakesAndTheSession) {
    SimulatedSleepWakeClient sleepWake(system, mainExecutor);
    // The workspace client takes the wake client as an argument, so the wake client must be made
    // first. That also puts didWake before applicationActivated below.
    SimulatedWorkspaceEventsClient workspace(system, mainExecutor, sleepWake);
    std::vector<WorkspaceEvent> told;
    const Subscription observation = workspace.observe([&](WorkspaceEvent event) { told.push_back(event); });
    EXPECT_TRUE(workspace.sessionIsActive());
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);

    play(R"({"frontmostApplication": "org.example.Editor", "wake": true})");
    play(R"({"wake": true})");
    mainExecutor->runUntilIdle();
    EXPECT_EQ(workspace.frontmostApplication(), "org.example.Editor");
    EXPECT_EQ(told, (std::vector{WorkspaceEvent::didWake, WorkspaceEvent::applicationActivated}))
        << "two wakes within one turn are one, told by the wake client that follows first";

    told.clear();
    play(R"({"sessionActive": false})");
    // The executor runs after each step from here on, so that the session's two changes are told
    // one by one and not as one turn's result.
    mainExecutor->runUntilIdle();
    EXPECT_FALSE(workspace.sessionIsActive());
    play(R"({"sessionActive": true, "runningApplications": ["org.example.Editor"]})");
    mainExecutor->runUntilIdle();
    // Taking the frontmost application away is told as applicationActivated too, and the accessor
    // then gives no value.
    play(R"({"frontmostApplication": null})");
    mainExecutor->runUntilIdle();
    EXPECT_EQ(told, (std::vector{WorkspaceEvent::sessionDidResignActive, WorkspaceEvent::sessionDidBecomeActive,
                                 WorkspaceEvent::applicationActivated}))
        << "a change of the running applications alone activates nothing";
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
}

TEST(SimulatedPointerAndSessionKeys, RefuseValuesOfTheWrongKind) {
    // A wrong length, a wrong element type, an object in place of the array and a number that is
    // not finite share this message.
    const char* const badLocation = "\"pointerLocation\" must be an array of two finite numbers, x and y";
    // The first member is a JSON value and not text, because JSON has no way to write infinity;
    // that case is built as an object in code.
    const std::pair<nlohmann::json, const char*> cases[] = {
        {nlohmann::json::parse(R"({"pointerLocation": [1]})"), badLocation},
        {nlohmann::json::parse(R"({"pointerLocation": [1, 2, 3]})"), badLocation},
        {nlohmann::json::parse(R"({"pointerLocation": ["1", 2]})"), badLocation},
        {nlohmann::json::parse(R"({"pointerLocation": {"x": 1, "y": 2}})"), badLocation},
        {nlohmann::json{{"pointerLocation", {std::numeric_limits<double>::infinity(), 2}}}, badLocation},
        {nlohmann::json::parse(R"({"sessionActive": "yes"})"), "\"sessionActive\" must be true or false"},
        {nlohmann::json::parse(R"({"wake": false})"), "\"wake\" must be true"},
    };
    for (const auto& [set, message] : cases) {
        SimulatedSystemState state;
        try {
            SimulatedStateKeys::apply(set, state);
            ADD_FAILURE() << set << " was accepted";
        } catch (const SimulatedScenarioError& error) {
            EXPECT_STREQ(error.what(), message) << set;
        }
    }
}

}  // namespace
}  // namespace nimbrel
