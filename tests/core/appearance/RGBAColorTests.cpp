/*
 * Checks the two ways of building an RGBAColor shown here: from hexadecimal text and from hue,
 * saturation and brightness. The text form yields an optional, so refused input is expected as an
 * empty result and not as some default color. Channels from hue are compared within 1e-9, since
 * the sixths are not exact in binary.
 */
#include "core/appearance/RGBAColor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nimbrel {
namespace {

TEST(RGBAColorHexTest, AcceptsSixDigitsWithOptionalHashAndSurroundingSpace) {
    // 1E is 30, 90 is 144 and FF is 255, each divided by 255; six digits carry no alpha, so it is
    // expected as 1.
    const RGBAColor dodgerBlue{30 / 255.0, 144 / 255.0, 1.0, 1.0};
    for (const char* text : {"#1E90FF", "1E90FF", "  #1e90ff \n", "\t1e90FF\r\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RGBAColor::fromHexString(std::string_view(text)), dodgerBlue);
    }
}

TEST(RGBAColorHexTest, TrimsUnicodeWhiteSpaceAndLineSeparators) {
    const RGBAColor dodgerBlue{30 / 255.0, 144 / 255.0, 1.0, 1.0};
    struct Case {
        const char* name;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"no-break space", "\u00A0#1E90FF\u00A0", true},
        {"next line", "#1E90FF\u0085", true},
        {"line separator", "\u2028#1E90FF\u2028", true},
        {"paragraph separator", "#1E90FF\u2029", true},
        {"ideographic space", "\u3000\u3000#1E90FF", true},
        {"thin and narrow no-break spaces", "\u2009#1E90FF\u202F", true},
        {"mixed with ASCII", " \u00A0\n#1E90FF\r\u3000\t", true},
        {"zero-width space is not white space", "\u200B#1E90FF", false},
        {"byte order mark is not white space", "\uFEFF#1E90FF", false},
        {"white space inside stays", "#1E\u00A090FF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RGBAColor::fromHexString(std::string_view(c.text)),
                  c.accepted ? std::optional(dodgerBlue) : std::nullopt);
    }
}

TEST(RGBAColorHexTest, RejectsEveryOtherForm) {
    // The last text has six characters, but a sign is no digit, even though many number parsers
    // would take it.
    for (const char* text : {"##1E90FF", "1E90F", "#1E90FFAA", "#FFF", "1E90FG", "", "#", "1E 90FF", "+1E90F"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RGBAColor::fromHexString(std::string_view(text)), std::nullopt);
    }
    EXPECT_EQ(RGBAColor::fromHexString(std::nullopt), std::nullopt);
}

TEST(RGBAColorHSBTest, ConvertsEachSectorOfTheHueCircle) {
    struct Case {
        double hue;
        RGBAColor expected;
    };
    // Hue is a fraction of the full circle; at the sixths every channel is exactly full or empty.
    const Case cases[] = {
        {0.0, {1, 0, 0, 1}},     {1.0 / 6, {1, 1, 0, 1}}, {2.0 / 6, {0, 1, 0, 1}},
        {3.0 / 6, {0, 1, 1, 1}}, {4.0 / 6, {0, 0, 1, 1}}, {5.0 / 6, {1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hue);
        const RGBAColor color = RGBAColor::fromHSB(c.hue, 1, 1);
        EXPECT_NEAR(color.red, c.expected.red, 1e-9);
        EXPECT_NEAR(color.green, c.expected.green, 1e-9);
        EXPECT_NEAR(color.blue, c.expected.blue, 1e-9);
    }
    // The weaker channels come to 0.8 * (1 - 0.5) = 0.4.
    const RGBAColor pale = RGBAColor::fromHSB(0, 0.5, 0.8);
    EXPECT_NEAR(pale.red, 0.8, 1e-9);
    EXPECT_NEAR(pale.green, 0.4, 1e-9);
    EXPECT_NEAR(pale.blue, 0.4, 1e-9);
}

}  // namespace
}  // namespace nimbrel
