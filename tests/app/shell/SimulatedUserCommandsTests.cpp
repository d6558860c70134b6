// The simulated user's settings edits reach the settings store, bounded in how deep they may nest.
#include <gtest/gtest.h>

#include <string>

#include "app/shell/SimulatedUserCommands.h"
#include "tests/app/harness/AppEnvironmentHarness.h"

namespace nimbrel {
namespace {

class SimulatedUserCommandsTest : public testing::Test {
protected:
    void requestEdit(std::string edit) {
        system.update([&](SimulatedSystemState& state) {
            state.user.settingsEdit = std::move(edit);
            ++state.user.settingsEditRequests;
        });
    }
    double peekSeconds() { return harness.environment->settings().document().general.peekDurationSeconds; }

    testing_support::AppEnvironmentHarness harness;
    SimulatedSystem system;
    SimulatedUserCommands commands{system, harness.environment};
};

TEST_F(SimulatedUserCommandsTest, MergesAnEditAndRefusesOneNestedDeeperThanAnySettingsDocument) {
    requestEdit(R"({"general": {"peekDurationSeconds": 7}})");
    EXPECT_EQ(peekSeconds(), 7);

    // Set straight into the state, past the scenario keys' own check: the merge must not recurse
    // 100000 levels.
    requestEdit(R"({"general": {"peekDurationSeconds": 3}, "deep": )" + std::string(100000, '[') +
                std::string(100000, ']') + "}");
    EXPECT_EQ(peekSeconds(), 7);
}

}  // namespace
}  // namespace nimbrel
