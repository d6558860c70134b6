/*
 * Pins down the JSON form of a display policy: an object with one key naming the case, whose value
 * is an object that is empty or, for a fixed display, holds the UUID under "_0". Each case is
 * written and read back, then reading is tried on input with extra keys and on input of the wrong
 * shape.
 */
#include "core/display/DisplayPolicy.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace nimbrel {
namespace {

using nlohmann::json;

TEST(DisplayPolicyTests, DefaultIsTheBuiltInDisplay) {
    EXPECT_EQ(DisplayPolicy(), DisplayPolicy::builtIn());
}

TEST(DisplayPolicyTests, WritesAndReadsEveryCase) {
    const struct {
        DisplayPolicy policy;
        const char* text;
    } cases[] = {
        {DisplayPolicy::builtIn(), R"({"builtIn":{}})"},
        {DisplayPolicy::primary(), R"({"primary":{}})"},
        {DisplayPolicy::underPointer(), R"({"underPointer":{}})"},
        {DisplayPolicy::allDisplays(), R"({"allDisplays":{}})"},
        {DisplayPolicy::fixed("37D8832A-2D66-02CA-B9F7-8F30A301B230"),
         R"({"fixed":{"_0":"37D8832A-2D66-02CA-B9F7-8F30A301B230"}})"},
    };
    for (const auto& c : cases) {
        // Compares exact text, so a change of key names or nesting fails here even if reading were
        // changed to match.
        EXPECT_EQ(json(c.policy).dump(), c.text);
        EXPECT_EQ(json::parse(c.text).get<DisplayPolicy>(), c.policy) << c.text;
    }
}

TEST(DisplayPolicyTests, FixedPoliciesAreEqualOnlyForTheSameDisplay) {
    EXPECT_EQ(DisplayPolicy::fixed("A"), DisplayPolicy::fixed("A"));
    EXPECT_NE(DisplayPolicy::fixed("A"), DisplayPolicy::fixed("B"));
}

TEST(DisplayPolicyTests, ReadingIgnoresKeysThatAreNoCaseNames) {
    EXPECT_EQ(json::parse(R"({"primary":{"extra":1},"other":[]})").get<DisplayPolicy>(), DisplayPolicy::primary());
    EXPECT_EQ(json::parse(R"({"fixed":{"_0":"X","_1":2}})").get<DisplayPolicy>(), DisplayPolicy::fixed("X"));
}

TEST(DisplayPolicyTests, ReadingRefusesWrongShapes) {
    // Unknown keys are not counted, so the second text has zero case names, just like the first;
    // the third has two.
    const char* wrongKeyCount[] = {R"({})", R"({"other":{}})", R"({"primary":{},"builtIn":{}})"};
    for (const char* text : wrongKeyCount) {
        // A try block is used because the message has to be inspected; it may carry a prefix,
        // hence the search for a part of it.
        try {
            json::parse(text).get<DisplayPolicy>();
            ADD_FAILURE() << text << " was read";
        } catch (const json::exception& error) {
            EXPECT_NE(std::string(error.what()).find("Invalid number of keys found, expected one."), std::string::npos)
                << error.what();
        }
    }
    // The first two are not objects at the top level, the next two and the last have a case value
    // that is not an object, and the remaining two lack a string under "_0".
    const char* wrongValues[] = {
        R"("primary")",    R"([{"primary":{}}])",   R"({"primary":true})", R"({"primary":null})",
        R"({"fixed":{}})", R"({"fixed":{"_0":7}})", R"({"fixed":"X"})",
    };
    for (const char* text : wrongValues) {
        EXPECT_THROW(json::parse(text).get<DisplayPolicy>(), json::exception) << text;
    }
}

}  // namespace
}  // namespace nimbrel
