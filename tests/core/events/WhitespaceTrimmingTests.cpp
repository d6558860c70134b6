#include "core/events/WhitespaceTrimming.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(WhitespaceTrimmingTests, TrimsUnicodeWhitespaceCodePointByCodePoint) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  a b  ", "a b"},
        {"\t\r\n a\n", "a"},
        {"\u00A0a\u3000\u2028", "a"},
        {"\u2003\u00E9\u2003", "\u00E9"},
        {"a\u20AC", "a\u20AC"},
        {"\xF0\x9F\x8E\xB5 ", "\xF0\x9F\x8E\xB5"},
        // Malformed bytes are kept, and a truncated sequence does not swallow what precedes it.
        {" \xC3", "\xC3"},
        {"\x80 ", "\x80"},
        {"\xE2\x80 ", "\xE2\x80"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(trimmingWhitespace(text), expected) << text;
    }
}

}  // namespace
}  // namespace nimbrel
