/*
 * Feeds a table of texts to the parser and expects either the exact 64-bit value or 0: one sign
 * and leading zeros are accepted, but a second sign, a space, a trailing letter or one more than
 * the maximum turns the whole text into 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

#include "app/shell/BuildNumber.h"

namespace nimbrel {
namespace {

TEST(BuildNumber, ReadsDecimalIntegersAndCountsEverythingElseAsZero) {
    const std::pair<std::string_view, std::int64_t> cases[] = {
        {"42", 42},
        {"+42", 42},
        {"-3", -3},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", 0},
        {"1.2", 0},
        {"", 0},
        {"+", 0},
        {"-", 0},
        {"+-1", 0},
        {"++1", 0},
        {" 4", 0},
        {"4 ", 0},
        {"dev", 0},
        {"12a", 0},
    };
    for (const auto& [text, build] : cases) {
        EXPECT_EQ(BuildNumber::parse(text), build) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace nimbrel
