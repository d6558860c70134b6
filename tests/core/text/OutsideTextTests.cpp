#include <gtest/gtest.h>

#include <string>

#include "core/text/OutsideText.h"

namespace nimbrel {
namespace {

TEST(OutsideTextTests, CutsAfterTheMostCodePointsKeptAndNeverWithinOne) {
    const std::string exact(OutsideText::maximumLength, 'a');
    EXPECT_EQ(OutsideText::bounded("Stand-up"), "Stand-up");
    EXPECT_EQ(OutsideText::bounded(exact), exact);
    EXPECT_EQ(OutsideText::bounded(exact + "b"), exact);
    // Two bytes each: the cut falls after the 1024th letter, 2048 bytes in.
    std::string accented;
    for (int index = 0; index < 3000; ++index)
        accented += "\xC3\xA9";
    EXPECT_EQ(OutsideText::bounded(accented), accented.substr(0, 2 * OutsideText::maximumLength));
    // A four-byte code point at the cut is kept whole or not at all.
    const std::string emoji = std::string(OutsideText::maximumLength - 1, 'a') + "\xF0\x9F\x93\x85" + "z";
    EXPECT_EQ(OutsideText::bounded(emoji), emoji.substr(0, emoji.size() - 1));
}

}  // namespace
}  // namespace nimbrel
