#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/settings/PrettyJSONWriter.h"

namespace nimbrel {
namespace {

using nlohmann::json;

TEST(PrettyJSONWriter, LaysOutNestedContainersOneEntryPerLine) {
    const struct {
        json value;
        std::string expected;
    } cases[] = {
        {json::object(), "{}"},
        {json::array(), "[]"},
        {json{{"b", json::array({1, json::array(), json::object()})}, {"a", 0.5}},
         "{\n  \"a\" : 0.5,\n  \"b\" : [\n    1,\n    [],\n    {}\n  ]\n}"},
        {json{{"k", {{"z", true}, {"y", nullptr}}}}, "{\n  \"k\" : {\n    \"y\" : null,\n    \"z\" : true\n  }\n}"},
        {json("quote \" backslash \\ tab \t é"), "\"quote \\\" backslash \\\\ tab \\t é\""},
        {json(1.0), "1.0"},
        {json(-7), "-7"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(writePrettyJSON(testCase.value), testCase.expected);
    }
}

TEST(PrettyJSONWriter, SortsKeysByTheirBytes) {
    const json value{{"b", 1}, {"B", 2}, {"é", 3}, {"a", 4}};
    EXPECT_EQ(writePrettyJSON(value), "{\n  \"B\" : 2,\n  \"a\" : 4,\n  \"b\" : 1,\n  \"é\" : 3\n}");
}

TEST(PrettyJSONWriter, WritesMalformedUTF8AsReplacementCharacters) {
    EXPECT_EQ(writePrettyJSON(json(std::string("a\xff"
                                               "b"))),
              "\"a\xEF\xBF\xBD"
              "b\"");
}

TEST(PrettyJSONWriter, RefusesRealNumbersThatAreNotFinite) {
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(writePrettyJSON(json{{"deep", json::array({bad})}}), JSONWriteError);
    }
}

}  // namespace
}  // namespace nimbrel
