/*
 * Checks how scenario text becomes ordered steps, how unusable text is refused, and how the keys
 * of a step change the simulated state. Parsing reports trouble by throwing
 * SimulatedScenarioError, with a message about the whole text or one that starts with the number
 * of the step at fault. The refusal tests run through tables of input and exact message. The last
 * test skips the scenario and applies parsed keys straight to a state.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/simulated/SimulatedScenario.h"
#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedStateKeys.h"

namespace nimbrel {
namespace {

// The times 2.5, 1, 2.5, 0 come out as 0, 1, 2.5, 2.5. The two equal ones must keep their order
// because they set the same key, and the later one, with version 4, has to win.
TEST(SimulatedScenario, KeepsStepsInTimeOrderAndEqualTimesInFileOrder) {
    const auto scenario = SimulatedScenario::parse(R"([
        {"at": 2.5, "set": {"operatingSystemMajorVersion": 3}},
        {"at": 1, "set": {"operatingSystemMajorVersion": 1}},
        {"at": 2.5, "set": {"operatingSystemMajorVersion": 4}},
        {"at": 0, "set": {}}
    ])");
    // An assertion, because the lines below index into the steps and must not run when there are
    // fewer.
    ASSERT_EQ(scenario.steps().size(), 4u);
    EXPECT_EQ(scenario.steps()[0].at, Duration::zero());
    EXPECT_EQ(scenario.steps()[1].at, Duration::seconds(1));
    EXPECT_EQ(scenario.steps()[2].at, Duration::milliseconds(2500));
    EXPECT_EQ(scenario.steps()[2].set["operatingSystemMajorVersion"], 3);
    EXPECT_EQ(scenario.steps()[3].set["operatingSystemMajorVersion"], 4);
}

// Steps are counted from one in the messages: the case whose second step has no "set" is reported
// as step 2.
TEST(SimulatedScenario, RefusesWhatItCannotPlayAndSaysWhere) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Shared by the accent cases: a missing "#", five digits, eight digits, a letter past F, an
    // empty string and a number. The sign and the blank after "#" are there because common number
    // parsers accept both in front of digits.
    constexpr const char* badAccent = "step 1: \"accentColor\" must be \"#\" and six hexadecimal digits";
    // The large numbers are valid JSON and fail later, when converted: 1e300 seconds does not fit
    // a duration, and 4294967296 is one more than 32 unsigned bits can hold. The latter gets the
    // same message as the fraction 14.5.
    const Case cases[] = {
        {"[", "scenario is not valid JSON nested at most 512 levels deep"},
        {R"({"at": 1})", "scenario must be an array of steps"},
        {"[3]", "step 1: is not an object"},
        {R"([{"set": {}}])", "step 1: \"at\" must be a number of seconds, zero or more"},
        {R"([{"at": "1", "set": {}}])", "step 1: \"at\" must be a number of seconds, zero or more"},
        {R"([{"at": -0.5, "set": {}}])", "step 1: \"at\" must be a number of seconds, zero or more"},
        {R"([{"at": 1e300, "set": {}}])", "step 1: \"at\" is out of range"},
        {R"([{"at": 0, "set": {}}, {"at": 1}])", "step 2: has no \"set\""},
        {R"([{"at": 0, "set": {}, "when": 1}])", "step 1: unknown key \"when\""},
        {R"([{"at": 0, "set": []}])", "step 1: \"set\" must be an object"},
        {R"([{"at": 0, "set": {"volume": 1}}])", "step 1: unknown key \"volume\""},
        {R"([{"at": 0, "set": {"frontmostApplication": 7}}])", "step 1: \"frontmostApplication\" must be a string"},
        {R"([{"at": 0, "set": {"runningApplications": ["a", 1]}}])",
         "step 1: \"runningApplications\" must be an array of strings"},
        {R"([{"at": 0, "set": {"installedApplications": "a"}}])",
         "step 1: \"installedApplications\" must be an array of strings"},
        {R"([{"at": 0, "set": {"operatingSystemMajorVersion": 14.5}}])",
         "step 1: \"operatingSystemMajorVersion\" must be a non-negative integer"},
        {R"([{"at": 0, "set": {"operatingSystemMajorVersion": 4294967296}}])",
         "step 1: \"operatingSystemMajorVersion\" must be a non-negative integer"},
        {R"([{"at": 0, "set": {"increaseContrast": 1}}])", "step 1: \"increaseContrast\" must be true or false"},
        {R"([{"at": 0, "set": {"reduceTransparency": "true"}}])",
         "step 1: \"reduceTransparency\" must be true or false"},
        {R"([{"at": 0, "set": {"reduceMotion": null}}])", "step 1: \"reduceMotion\" must be true or false"},
        {R"([{"at": 0, "set": {"differentiateWithoutColor": [true]}}])",
         "step 1: \"differentiateWithoutColor\" must be true or false"},
        {R"([{"at": 0, "set": {"accentColor": "0A84FF"}}])", badAccent},
        {R"([{"at": 0, "set": {"accentColor": "#0A84F"}}])", badAccent},
        {R"([{"at": 0, "set": {"accentColor": "#0A84FF00"}}])", badAccent},
        {R"([{"at": 0, "set": {"accentColor": "#0A84FG"}}])", badAccent},
        {R"([{"at": 0, "set": {"accentColor": "#+A84FF"}}])", badAccent},
        {R"([{"at": 0, "set": {"accentColor": "# A84FF"}}])", badAccent},
        {R"([{"at": 0, "set": {"accentColor": ""}}])", badAccent},
        {R"([{"at": 0, "set": {"accentColor": 689407}}])", badAccent},
    };
    for (const auto& [json, message] : cases) {
        try {
            SimulatedScenario::parse(json);
            // Notes the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << json << " was accepted";
        } catch (const SimulatedScenarioError& error) {
            // Both sides are C strings, so the texts have to be compared; plain equality would
            // compare the pointers.
            EXPECT_STREQ(error.what(), message) << json;
        }
    }
}

// An object nested `levels` deep: {"a": {"a": ... {}}}.
std::string nestedObject(std::size_t levels) {
    std::string text;
    // Starts at one because the innermost pair of braces is a level itself: three levels give two
    // opening keys around "{}".
    for (std::size_t level = 1; level < levels; ++level) {
        text += R"({"a": )";
    }
    // Needs at least one level. With zero the subtraction wraps around to the largest size, and
    // building the string throws.
    return text + "{}" + std::string(levels - 1, '}');
}

// Two limits are at work, 512 levels for the whole text and 16 for the value of "editSettings".
// With 100000 levels the first one answers, even inside that key. With 17 the text is only 20
// levels deep, counting the array, the step and its "set", so it is the second one that refuses.
// The value's own outer braces count as its first level, and 16 levels still pass.
TEST(SimulatedScenario, RefusesDeepNestingWithAMessageInsteadOfOverflowingTheStack) {
    const std::string tooDeep = "scenario is not valid JSON nested at most 512 levels deep";
    const std::pair<std::string, std::string> cases[] = {
        {R"([{"at": 0, "set": )" + nestedObject(100000) + "}]", tooDeep},
        {R"([{"at": 0, "set": {"editSettings": )" + nestedObject(100000) + "}}]", tooDeep},
        {R"([{"at": 0, "set": {"editSettings": )" + nestedObject(17) + "}}]",
         "step 1: \"editSettings\" must be nested at most 16 levels deep"},
    };
    for (const auto& [json, message] : cases) {
        try {
            SimulatedScenario::parse(json);
            // Only the beginning is printed, since the deepest cases are about 700,000 characters
            // long.
            ADD_FAILURE() << json.substr(0, 60) << " was accepted";
        } catch (const SimulatedScenarioError& error) {
            EXPECT_EQ(error.what(), message) << json.substr(0, 60);
        }
    }
    EXPECT_NO_THROW(SimulatedScenario::parse(R"([{"at": 0, "set": {"editSettings": )" + nestedObject(16) + "}}]"));
}

// The rule kept here is that the frontmost application is also a running one, or that there is
// none.
TEST(SimulatedStateKeys, AppliesKeysInAFixedOrderKeepingTheFrontmostRunning) {
    struct Case {
        const char* set;
        std::vector<std::string> running;
        std::optional<std::string> frontmost;
    };
    // Every case starts with "f" running and in front. Putting "b" in front while only "a" runs
    // adds "b" to the running ones. Replacing the running ones with "c" leaves nobody in front,
    // while a list that still holds "f" keeps it there. A null frontmost clears the front but
    // leaves "f" running.
    const Case cases[] = {
        // Running is replaced before the frontmost application is set, whatever the order in the text.
        {R"({"frontmostApplication": "b", "runningApplications": ["a"]})", {"a", "b"}, "b"},
        {R"({"runningApplications": ["c"]})", {"c"}, std::nullopt},
        {R"({"runningApplications": ["c", "f"]})", {"c", "f"}, "f"},
        {R"({"frontmostApplication": null})", {"f"}, std::nullopt},
        {R"({"frontmostApplication": "f"})", {"f"}, "f"},
    };
    for (const auto& [set, running, frontmost] : cases) {
        // A fresh state for each case, so that no case builds on the changes of the one before.
        SimulatedSystemState state;
        state.applications.running = {"f"};
        state.applications.frontmost = "f";
        SimulatedStateKeys::apply(nlohmann::json::parse(set), state);
        EXPECT_EQ(state.applications.running, running) << set;
        EXPECT_EQ(state.applications.frontmost, frontmost) << set;
    }
}

}  // namespace
}  // namespace nimbrel
