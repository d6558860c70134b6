/*
 * Checks how focus state is worked out from two JSON texts: the assertions, which tell which mode
 * is on, and the configurations, which give a custom mode its name and symbol. The tests first
 * take the steps one by one, from finding the asserted identifier to classifying it by keyword and
 * looking up a custom mode, and then run them together through resolve. Each test walks a table of
 * inputs and expected values, and the loops print the input on failure so that the row can be
 * found. Rows share no state, so their order does not matter.
 */
#include "core/events/FocusStateParser.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using FocusStateParser::ActiveFocus;
using FocusStateParser::CustomConfiguration;
using FocusStateParser::Resolution;
using Kind = FocusContent::Kind;

// Wraps the inner text in balanced brackets, so that nested("7", 2) gives "[[7]]". With an empty
// inner text the result is still valid JSON, which means that a refusal at a great depth is due to
// the depth and not to the syntax.
std::string nested(const std::string& inner, int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += "[";
    }
    text += inner;
    for (int i = 0; i < levels; ++i) {
        text += "]";
    }
    return text;
}

// Separates three outcomes. Text that is absent, empty, cut short, not valid UTF-8 or only a
// top-level scalar is unreadable. A well-formed object or array without a non-empty string
// identifier is inactive, which is why the number 7 counts as no focus and not as an error.
// Anything else yields the identifier found first.
TEST(FocusStateParserTests, ReadsTheAssertedModeFromAnywhereInTheAssertions) {
    struct Case {
        std::optional<std::string> assertions;
        Resolution expected;
    };
    // The expected name and symbol are empty because these rows pass no configurations and use no
    // identifier of the custom kind.
    const auto activeBuiltIn = [](std::string identifier, Kind kind) {
        return Resolution::active(ActiveFocus{std::move(identifier), kind, std::nullopt, std::nullopt});
    };
    // The byte 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it, so that row is
    // malformed text inside otherwise good JSON. The nesting rows bound the depth limit from both
    // sides: 400 arrays around an object must still be searched, while 100000 must be refused.
    const std::vector<Case> cases = {
        {std::nullopt, Resolution::unreadable()},
        {"", Resolution::unreadable()},
        {"{\"data\": [", Resolution::unreadable()},
        {"\"com.apple.focus.work\"", Resolution::unreadable()},
        {"42", Resolution::unreadable()},
        {"{\"assertionDetailsModeIdentifier\": \"\xC3\x28\"}", Resolution::unreadable()},
        {"[]", Resolution::inactive()},
        {R"({"data": [{"storeAssertionRecords": []}]})", Resolution::inactive()},
        {R"({"assertionDetailsModeIdentifier": ""})", Resolution::inactive()},
        {R"({"assertionDetailsModeIdentifier": 7})", Resolution::inactive()},
        {R"({"data": [{"storeAssertionRecords": [{"assertionDetails":
             {"assertionDetailsModeIdentifier": "com.apple.focus.work"}}]}]})",
         activeBuiltIn("com.apple.focus.work", Kind::work)},
        // An empty identifier does not end the search.
        {R"([{"assertionDetailsModeIdentifier": "", "details": [[{"assertionDetailsModeIdentifier":
             "com.apple.sleep.sleep-mode"}]]}])",
         activeBuiltIn("com.apple.sleep.sleep-mode", Kind::sleep)},
        // An object's own identifier comes before those nested in its members.
        {R"({"a": {"assertionDetailsModeIdentifier": "com.apple.focus.gaming"},
             "assertionDetailsModeIdentifier": "com.apple.focus.reading"})",
         activeBuiltIn("com.apple.focus.reading", Kind::reading)},
        // Array elements are searched in order.
        {R"([{"x": {"assertionDetailsModeIdentifier": "com.apple.focus.gaming"}},
             {"assertionDetailsModeIdentifier": "com.apple.focus.reading"}])",
         activeBuiltIn("com.apple.focus.gaming", Kind::gaming)},
        {R"({"assertionDetailsModeIdentifier": "COM.APPLE.FOCUS.WORK"})",
         activeBuiltIn("COM.APPLE.FOCUS.WORK", Kind::work)},
        {nested(R"({"assertionDetailsModeIdentifier": "com.apple.driving"})", 400),
         activeBuiltIn("com.apple.driving", Kind::driving)},
        // Hostile nesting is refused before parsing, not followed down the stack.
        {nested("", 100000), Resolution::unreadable()},
        {std::string(100000, '{'), Resolution::unreadable()},
    };
    for (const auto& [assertions, expected] : cases) {
        // Cut to 120 characters because the nesting rows are 100000 characters or longer and would
        // flood the failure output.
        const auto shown = assertions ? assertions->substr(0, 120) : "(absent)";
        EXPECT_EQ(FocusStateParser::resolve(assertions, std::nullopt), expected) << shown;
        // The shorter entry points are held to the same table as resolve, so the three cannot
        // drift apart.
        EXPECT_EQ(FocusStateParser::active(assertions, std::nullopt), expected.activeFocus()) << shown;
        const auto identifier = expected.activeFocus() ? std::optional(expected.activeFocus()->identifier)
                                                       : std::nullopt;
        // activeIdentifier takes the text itself and not an optional, so the absent row has
        // nothing to pass.
        if (assertions) {
            EXPECT_EQ(FocusStateParser::activeIdentifier(*assertions), identifier) << shown;
        }
    }
}

TEST(FocusStateParserTests, ClassifiesIdentifiersByTheFirstMatchingKeyword) {
    // Several rows hold two keywords to pin their order. A closing "default" beats both sleep and
    // work, but in "focus.default.mode" it is not at the end and does not count. Reduced
    // interruptions come before sleep, driving before work, and work before personal. "workout"
    // contains "work", so fitness has to be tested earlier or that row would turn into work.
    const std::vector<std::pair<std::string, Kind>> cases = {
        {"com.apple.donotdisturb.mode.default", Kind::doNotDisturb},
        {"com.apple.sleep.work.default", Kind::doNotDisturb},
        {"COM.EXAMPLE.DEFAULT", Kind::doNotDisturb},
        {"com.apple.focus.default.mode", Kind::custom},
        {"com.apple.focus.reduce-interruptions", Kind::reduceInterruptions},
        {"com.apple.focus.ReduceInterruptions.sleep", Kind::reduceInterruptions},
        {"com.apple.sleep.sleep-mode", Kind::sleep},
        {"com.apple.driving.work", Kind::driving},
        {"com.apple.focus.workout", Kind::fitness},
        {"com.apple.focus.fitness", Kind::fitness},
        {"com.apple.focus.meditation", Kind::mindfulness},
        {"com.apple.focus.mindfulness", Kind::mindfulness},
        {"com.apple.focus.game-time", Kind::gaming},
        {"com.apple.focus.reading", Kind::reading},
        {"com.apple.focus.personal-work", Kind::work},
        {"com.apple.focus.personal-time", Kind::personal},
        {"com.apple.focus.7A3C", Kind::custom},
        {"", Kind::custom},
        // Lower-casing follows Unicode: the Kelvin sign becomes "k".
        {"com.example.WOR\u212A", Kind::work},
    };
    for (const auto& [identifier, expected] : cases) {
        EXPECT_EQ(FocusStateParser::kind(identifier), expected) << identifier;
    }
}

// The name is trimmed, so " Deep Focus \n" becomes "Deep Focus", and a blank or non-string name
// gives no result at all. For the symbol, a string in symbolImageName comes before symbolName, and
// the number 3 there falls through to "moon".
TEST(FocusStateParserTests, FindsTheNameAndSymbolOfACustomMode) {
    struct Case {
        std::string configurations;
        std::optional<CustomConfiguration> expected;
    };
    const std::vector<Case> cases = {
        {R"({"data": [{"modeConfigurations": {"M": {"mode": {"modeIdentifier": "M",
             "name": " Deep Focus \n", "symbolImageName": "brain", "symbolName": "moon"}}}}]})",
         CustomConfiguration{"Deep Focus", "brain"}},
        {R"([{"modeIdentifier": "M", "name": "Deep", "symbolImageName": 3, "symbolName": "moon"}])",
         CustomConfiguration{"Deep", "moon"}},
        {R"([{"modeIdentifier": "M", "name": "Deep", "symbolImageName": ""}])",
         CustomConfiguration{"Deep", std::nullopt}},
        {R"([{"modeIdentifier": "M", "name": "Deep"}])", CustomConfiguration{"Deep", std::nullopt}},
        // A match by "identifier" counts even when "modeIdentifier" names another mode.
        {R"([{"modeIdentifier": "Other", "identifier": "M", "name": "Deep"}])",
         CustomConfiguration{"Deep", std::nullopt}},
        // The first describing object wins, even when its name is unusable.
        {R"([{"identifier": "M", "name": "First"}, {"identifier": "M", "name": "Second"}])",
         CustomConfiguration{"First", std::nullopt}},
        {R"([{"identifier": "M", "name": "  "}, {"identifier": "M", "name": "Second"}])", std::nullopt},
        // A describing object's members are not searched.
        {R"([{"identifier": "M", "inner": {"identifier": "M", "name": "Inner"}}])", std::nullopt},
        {R"([{"modeIdentifier": "M", "name": 5}])", std::nullopt},
        {R"([{"modeIdentifier": "m", "name": "Lower"}])", std::nullopt},
        {R"([{"modeIdentifier": "Other", "name": "Other"}])", std::nullopt},
        {R"("M")", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& [configurations, expected] : cases) {
        EXPECT_EQ(FocusStateParser::customConfiguration("M", configurations), expected) << configurations;
    }
    // Identifiers compare as canonically equivalent texts.
    EXPECT_EQ(
        FocusStateParser::customConfiguration("caf\u00E9", R"([{"modeIdentifier": "cafe\u0301", "name": "Cafe"}])"),
        (CustomConfiguration{"Cafe", std::nullopt}));
}

TEST(FocusStateParserTests, ConsultsTheConfigurationsOnlyForCustomModes) {
    const std::string customAsserted = R"({"assertionDetailsModeIdentifier": "com.apple.focus.7A3C"})";
    const std::string workAsserted = R"({"assertionDetailsModeIdentifier": "com.apple.focus.work"})";
    // The built-in work mode is listed here under the name "Office" on purpose: the last row
    // expects no name for it, which shows that the entry is ignored.
    const std::string configurations = R"([{"modeIdentifier": "com.apple.focus.7A3C", "name": "Studio",
        "symbolName": "paintbrush"}, {"modeIdentifier": "com.apple.focus.work", "name": "Office"}])";
    // What is left when the configurations are absent, broken or hold only a blank name. The focus
    // stays active with its identifier, since bad configurations must not make readable assertions
    // unreadable.
    const ActiveFocus bareCustom{"com.apple.focus.7A3C", Kind::custom, std::nullopt, std::nullopt};
    struct Case {
        std::string assertions;
        std::optional<std::string> configurations;
        ActiveFocus expected;
    };
    const std::vector<Case> cases = {
        {customAsserted, configurations, {"com.apple.focus.7A3C", Kind::custom, "Studio", "paintbrush"}},
        {customAsserted, std::nullopt, bareCustom},
        {customAsserted, "{broken", bareCustom},
        {customAsserted, R"([{"modeIdentifier": "com.apple.focus.7A3C", "name": " \t"}])", bareCustom},
        {workAsserted, configurations, {"com.apple.focus.work", Kind::work, std::nullopt, std::nullopt}},
    };
    for (const auto& [assertions, configs, expected] : cases) {
        EXPECT_EQ(FocusStateParser::resolve(assertions, configs), Resolution::active(expected))
            << assertions << " / " << configs.value_or("(absent)");
    }
}

}  // namespace
}  // namespace nimbrel
