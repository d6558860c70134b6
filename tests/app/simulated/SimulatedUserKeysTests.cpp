// The scenario keys through which the simulated user asks the program for test events, countdowns and
// settings edits.
#include <gtest/gtest.h>

#include <string>

#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedStateKeys.h"

namespace nimbrel {
namespace {

TEST(SimulatedUserKeys, CountEveryRequestAndKeepTheLastSettingsEdit) {
    // One state goes through all the calls, so the counts add up across them.
    SimulatedSystemState state;

    SimulatedStateKeys::apply(nlohmann::json::parse(R"({"sendTestEvent": true})"), state);
    SimulatedStateKeys::apply(nlohmann::json::parse(R"({"sendTestEvent": true,
        "editSettings": {"general": {"expandOnHover": true}}})"),
                              state);
    // The same edit once more. The stored text does not change, so only the count tells a repeated
    // request from none.
    SimulatedStateKeys::apply(nlohmann::json::parse(R"({"editSettings": {"general": {"expandOnHover": true}}})"),
                              state);
    SimulatedStateKeys::apply(nlohmann::json::parse(R"({"startTimer": 90})"), state);
    SimulatedStateKeys::apply(nlohmann::json::parse(R"({"startTimer": 0.5})"), state);

    EXPECT_EQ(state.user.timerStartRequests, 2u);
    // The newest length replaces the 90 set before, while both requests are counted. Fractions of
    // a second are accepted.
    EXPECT_EQ(state.user.timerSeconds, 0.5);
    EXPECT_EQ(state.user.testEventRequests, 2u);
    EXPECT_EQ(state.user.settingsEditRequests, 2u);
    // The edit is stored as text; parsing both sides keeps spacing from affecting the comparison.
    EXPECT_EQ(nlohmann::json::parse(state.user.settingsEdit),
              nlohmann::json::parse(R"({"general": {"expandOnHover": true}})"));
}

TEST(SimulatedUserKeys, RefuseValuesOfTheWrongKind) {
    // The upper bound is included and zero is not, so 0 and 86401 are the whole numbers just
    // outside the range.
    const char* const timerMessage = "\"startTimer\" must be a number of seconds greater than zero and at most 86400";
    // Kinds do not stand in for each other: 1 is not taken for true, true is not taken for a
    // number, and neither is a number in quotes.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"sendTestEvent": false})", "\"sendTestEvent\" must be true"},
        {R"({"sendTestEvent": 1})", "\"sendTestEvent\" must be true"},
        {R"({"editSettings": "general"})", "\"editSettings\" must be an object"},
        {R"({"editSettings": null})", "\"editSettings\" must be an object"},
        {R"({"startTimer": 0})", timerMessage},
        {R"({"startTimer": -5})", timerMessage},
        {R"({"startTimer": 86401})", timerMessage},
        {R"({"startTimer": "60"})", timerMessage},
        {R"({"startTimer": true})", timerMessage},
    };
    for (const auto& [set, message] : cases) {
        // A fresh state, so each value is judged on its own.
        SimulatedSystemState state;
        try {
            SimulatedStateKeys::apply(nlohmann::json::parse(set), state);
            ADD_FAILURE() << set << " was accepted";
        } catch (const SimulatedScenarioError& error) {
            // The messages carry no step number here, because the keys are applied without a
            // scenario around them. Making a string of the error text compares characters instead
            // of pointers.
            EXPECT_EQ(std::string(error.what()), message) << set;
        }
    }
}

}  // namespace
}  // namespace nimbrel
