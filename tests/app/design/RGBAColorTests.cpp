/*
 * Checks how a colour is read from six hexadecimal digits and how it is worked out from hue,
 * saturation and brightness. Parsing yields an optional colour, so refused text compares equal to
 * an empty optional, while conversions are compared channel by channel.
 */
#include "app/design/RGBAColor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nimbrel {
namespace {

TEST(RGBAColorHexTest, AcceptsSixDigitsWithOptionalHashAndSurroundingSpace) {
    // Hex 1E is 30 and 90 is 144, each divided by 255; with no alpha digits the colour is opaque.
    const RGBAColor dodgerBlue{30 / 255.0, 144 / 255.0, 1.0, 1.0};
    for (const char* text : {"#1E90FF", "1E90FF", "  #1e90ff \n", "\t1e90FF\r\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RGBAColor::fromHexString(std::string_view(text)), dodgerBlue);
    }
}

TEST(RGBAColorHexTest, RejectsEveryOtherForm) {
    for (const char* text : {"##1E90FF", "1E90F", "#1E90FFAA", "#FFF", "1E90FG", "", "#", "1E 90FF", "+1E90F"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RGBAColor::fromHexString(std::string_view(text)), std::nullopt);
    }
    EXPECT_EQ(RGBAColor::fromHexString(std::nullopt), std::nullopt);
}

TEST(RGBAColorHSBTest, ConvertsEachSectorOfTheHueCircle) {
    struct Case { double hue; RGBAColor expected; };
    const Case cases[] = {
        {0.0, {1, 0, 0, 1}},       {1.0 / 6, {1, 1, 0, 1}}, {2.0 / 6, {0, 1, 0, 1}},
        {3.0 / 6, {0, 1, 1, 1}},   {4.0 / 6, {0, 0, 1, 1}}, {5.0 / 6, {1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hue);
        const RGBAColor color = RGBAColor::fromHSB(c.hue, 1, 1);
        // Sixths of the circle have no exact binary form, hence the tolerance.
        EXPECT_NEAR(color.red, c.expected.red, 1e-9);
        EXPECT_NEAR(color.green, c.expected.green, 1e-9);
        EXPECT_NEAR(color.blue, c.expected.blue, 1e-9);
    }
    // Brightness 0.8 sets the largest channel; saturation 0.5 leaves the others at 0.8 × (1 − 0.5)
    // = 0.4.
    const RGBAColor pale = RGBAColor::fromHSB(0, 0.5, 0.8);
    EXPECT_NEAR(pale.red, 0.8, 1e-9);
    EXPECT_NEAR(pale.green, 0.4, 1e-9);
    EXPECT_NEAR(pale.blue, 0.4, 1e-9);
}

}  // namespace
}  // namespace nimbrel
