// The scenario keys of the Focus, and the values they refuse.
#include <gtest/gtest.h>

#include <vector>

#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedStateKeys.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {
namespace {

TEST(SimulatedFocusKeys, SetTheModeTheStoreAndTheAnswerAsOneFocusChange) {
    SimulatedSystem system;
    const auto changed = system.update([](SimulatedSystemState& state) {
        SimulatedStateKeys::apply(nlohmann::json::parse(R"({"focusMode": "com.example.writing",
            "focusModeName": "Writing", "focusModeSymbol": "pencil", "focusStore": "damaged",
            "focusStatusAuthorization": "denied"})"),
                                  state);
    });

    // Five keys in one update give one entry, as they all belong to the focus section.
    EXPECT_EQ(changed, std::vector{SimulatedSection::focus});
    // The whole section is compared, so a key that also disturbed another focus field would fail
    // here. The words damaged and denied map to enumerators, while mode, name and symbol are kept
    // as text.
    EXPECT_EQ(system.state().focus, (SimulatedFocusState{.mode = "com.example.writing",
                                                         .modeName = "Writing",
                                                         .modeSymbol = "pencil",
                                                         .store = SimulatedFocusState::Store::damaged,
                                                         .authorization = SimulatedFocusState::Authorization::denied}));

    system.update([](SimulatedSystemState& state) {
        SimulatedStateKeys::apply(nlohmann::json::parse(R"({"focusMode": null, "focusStore": "absent"})"), state);
    });
    // Null in focusMode clears the optional mode, which then tests as false.
    EXPECT_FALSE(system.state().focus.mode);
    EXPECT_EQ(system.state().focus.store, SimulatedFocusState::Store::absent);
}

TEST(SimulatedFocusKeys, RefuseValuesOfTheWrongKind) {
    // Three texts give a number or a boolean where the keys above took a string; missing is a
    // string, but not a word that focusStore knows, unlike absent and damaged.
    for (const char* set : {R"({"focusMode": 3})", R"({"focusModeName": true})", R"({"focusStore": "missing"})",
                            R"({"focusStatusAuthorization": 1})"}) {
        SimulatedSystemState state;
        EXPECT_THROW(SimulatedStateKeys::apply(nlohmann::json::parse(set), state), SimulatedScenarioError) << set;
    }
}

}  // namespace
}  // namespace nimbrel
