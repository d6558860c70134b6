// The displays section of the simulated system: the camera housings a scenario puts on screens, and the
// client that reads and follows them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/concurrency/ManualExecutor.h"
#include "platform/simulated/SimulatedDisplayNotches.h"
#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedStateKeys.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {
namespace {

// Parses and applies one set of keys in its own update, so a test can check what each set does to
// the state and the observers.
void applyKeys(SimulatedSystem& system, const char* set) {
    system.update([&](SimulatedSystemState& state) { SimulatedStateKeys::apply(nlohmann::json::parse(set), state); });
}

TEST(SimulatedDisplays, NotchesNameScreensByNameOrPlaceAndTheFirstMatchWins) {
    SimulatedSystem system;
    const auto changed = system.update([](SimulatedSystemState& state) {
        SimulatedStateKeys::apply(nlohmann::json::parse(R"({"displayNotches": [
            {"screen": "HDMI-1", "width": 200, "height": 30},
            {"screen": 0, "width": 185, "height": 32.5},
            {"screen": "eDP-1", "width": 999, "height": 99}]})"),
                                  state);
    });
    EXPECT_EQ(changed, std::vector{SimulatedSection::displays});

    const SimulatedDisplaysState displays = system.state().displays;
    // The entries are tried in order. For eDP-1 at place 0 the HDMI-1 entry does not match and the
    // entry for place 0 does, so the later entry naming eDP-1, 999 by 99, is not reached.
    EXPECT_EQ(displays.notchFor("eDP-1", 0), (DisplayNotch{.width = 185, .height = 32.5})) << "the place comes first";
    // Both the HDMI-1 entry and the place 0 entry fit here, and the earlier one, by name, wins.
    EXPECT_EQ(displays.notchFor("HDMI-1", 0), (DisplayNotch{.width = 200, .height = 30}));
    // An entry by name follows the screen to another place, here from 0 to 2.
    EXPECT_EQ(displays.notchFor("HDMI-1", 2), (DisplayNotch{.width = 200, .height = 30}));
    EXPECT_EQ(displays.notchFor("DP-2", 1), std::nullopt);

    applyKeys(system, R"({"displayNotches": []})");
    EXPECT_EQ(system.state().displays.notchFor("eDP-1", 0), std::nullopt) << "an empty list removes every housing";
}

TEST(SimulatedDisplays, RefusesNotchesThatAreNotWellFormed) {
    // These sets all fail with the same message, whether the array, an entry's keys or a value is
    // wrong. An unknown key such as depth is refused like a missing one, and a place must be a
    // whole number of at least 0.
    const char* const cases[] = {
        R"({"displayNotches": {"screen": 0, "width": 185, "height": 32}})",
        R"({"displayNotches": [{"screen": 0, "width": 185}]})",
        R"({"displayNotches": [{"screen": 0, "width": 185, "height": 32, "depth": 1}]})",
        R"({"displayNotches": [{"screen": -1, "width": 185, "height": 32}]})",
        R"({"displayNotches": [{"screen": 0.5, "width": 185, "height": 32}]})",
        R"({"displayNotches": [{"screen": null, "width": 185, "height": 32}]})",
        R"({"displayNotches": [{"screen": 0, "width": 0, "height": 32}]})",
        R"({"displayNotches": [{"screen": 0, "width": 185, "height": -32}]})",
        R"({"displayNotches": [{"screen": 0, "width": 10001, "height": 32}]})",
        R"({"displayNotches": [{"screen": 0, "width": "185", "height": 32}]})",
        R"({"displayNotches": [0]})",
    };
    for (const char* const set : cases) {
        SimulatedSystemState state;
        try {
            SimulatedStateKeys::apply(nlohmann::json::parse(set), state);
            ADD_FAILURE() << set << " was accepted";
        } catch (const SimulatedScenarioError& error) {
            EXPECT_STREQ(error.what(),
                         "\"displayNotches\" must be an array of objects with \"screen\" (a screen name or a place in "
                         "the screen list), \"width\" and \"height\" (points, more than 0 and at most 10000)")
                << set;
        }
    }
}

TEST(SimulatedDisplays, TheClientReadsAtEveryCallAndTellsChangesOnTheMainExecutor) {
    SimulatedSystem system;
    const auto mainExecutor = std::make_shared<ManualExecutor>();
    SimulatedDisplayNotches notches(system, mainExecutor);
    int calls = 0;
    // The observer stays registered as long as this subscription does, so the result is kept in a
    // variable.
    Subscription observation = notches.addNotchObserver([&] { ++calls; });
    EXPECT_EQ(notches.notch("eDP-1", 0), std::nullopt) << "no housing on any screen unless asked for";

    applyKeys(system, R"({"displayNotches": [{"screen": "eDP-1", "width": 185, "height": 32}]})");
    // The read sees the new housing before the executor has run, while the observer has not been
    // called yet.
    EXPECT_EQ(notches.notch("eDP-1", 0), (DisplayNotch{.width = 185, .height = 32}));
    EXPECT_EQ(calls, 0) << "told on the main executor only";
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calls, 1);

    // The first set changes the appearance section and the second repeats the housing already
    // there, so neither may call the observer.
    applyKeys(system, R"({"increaseContrast": true})");
    applyKeys(system, R"({"displayNotches": [{"screen": "eDP-1", "width": 185, "height": 32}]})");
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calls, 1) << "another section, and the same housings again";

    // The reset ends the observation, so the change that follows, though a real one, adds no call.
    observation.reset();
    applyKeys(system, R"({"displayNotches": []})");
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calls, 1) << "removed";
}

}  // namespace
}  // namespace nimbrel
