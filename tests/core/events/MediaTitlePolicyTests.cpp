/*
 * Checks how a media title is cleaned: bracketed groups and dash suffixes that hold a decoration
 * are cut from the end, and white space is collapsed. The cases are pairs of title and expected
 * result, run through one helper. Many expect the title back unchanged, which guards against
 * cutting too much.
 */
#include "core/events/MediaTitlePolicy.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

struct TitleCase {
    std::string title;
    std::string expected;
};

// The title is quoted in the message so that leading and trailing spaces can be seen.
void expectCleaned(const std::vector<TitleCase>& cases) {
    for (const auto& [title, expected] : cases) {
        EXPECT_EQ(MediaTitlePolicy::cleanedTitle(title), expected) << "title: \"" << title << '"';
    }
}

// Groups are taken from the end, and the first one that is no decoration stops the work: in "Song
// (Live) (Part 2)" the last group stays and so shields "(Live)".
TEST(MediaTitlePolicyTests, RemovesTrailingDecorationGroupsOneAfterAnother) {
    expectCleaned({
        {"Song (Remastered 2011)", "Song"},
        {"Song [Live]", "Song"},
        {"Song {Deluxe}", "Song"},
        {"Song (feat. Artist) [Live]", "Song"},
        {"Song [Live (2011)]", "Song"},
        {"Song (with Friend)", "Song"},
        {"Song (Bonus Track)", "Song"},
        {"Song (Live) (Part 2)", "Song (Live) (Part 2)"},
        {"Song (Part 2)", "Song (Part 2)"},
        {"Song (Live", "Song (Live"},
        {"Song ((Live))", "Song ((Live))"},
        {"Song (Live]", "Song (Live]"},
    });
}

// White space on one side of the dash is enough, but "Song-Live" has none and stays whole.
// Suffixes and groups can alternate: "Song - Live (Remastered)" loses the group first, then the
// suffix.
TEST(MediaTitlePolicyTests, RemovesDashSuffixesOnlyAtSeparatingDashes) {
    expectCleaned({
        {"Song - Remastered 2011", "Song"},
        {"Song \u2013 Radio Edit", "Song"},
        {"Song \u2014Live", "Song"},
        {"Song- Live", "Song"},
        {"Song - 2011 Remaster", "Song"},
        {"Self-Made - Live", "Self-Made"},
        {"Song-Live", "Song-Live"},
        {"Live - Something", "Live - Something"},
        {"Song - Live - Remastered", "Song"},
        {"Song - Part 2 - Live", "Song - Part 2"},
        {"Song - Live (Remastered)", "Song"},
        {"- Live", "- Live"},
        {"Song -", "Song -"},
    });
}

// A bare year is no decoration, though a year followed by a space and a keyword is, as "Song -
// 2011 Remaster" shows above. White space is collapsed even inside a group that stays.
TEST(MediaTitlePolicyTests, DecorationsStartWithAWholeKeyword) {
    expectCleaned({
        {"Song (LIVE in Concert)", "Song"},
        {"Song (Ft. Someone)", "Song"},
        {"Song (Live!)", "Song"},
        {"Song (Digital Remaster)", "Song"},
        {"Song (Featured)", "Song (Featured)"},
        {"Song (Liver)", "Song (Liver)"},
        {"Song (ft2)", "Song (ft2)"},
        {"Song (1999)", "Song (1999)"},
        {"Song (1999remaster)", "Song (1999remaster)"},
        {"Song (1999 )", "Song (1999 )"},
        {"Song ()", "Song ()"},
        {"Song (   )", "Song ( )"},
    });
}

// If nothing would be left, the title comes back exactly as given, with its outer spaces.
TEST(MediaTitlePolicyTests, CollapsesWhitespaceAndKeepsTitlesThatWouldVanish) {
    expectCleaned({
        {"  Song  ", "Song"},
        {"Song   Title", "Song Title"},
        {"Song\t\n Title (Live)", "Song Title"},
        {"(Live)", "(Live)"},
        {"  [Live] ", "  [Live] "},
        {"   ", "   "},
        {"", ""},
    });
}

// Word ends must be judged by character: bytewise, "Live" followed by U+0301 begins with the plain
// keyword.
TEST(MediaTitlePolicyTests, ReadsCharactersByTheirUnicodeProperties) {
    expectCleaned({
        // No-break and ideographic spaces are white space.
        {"Song\u00A0(Live)\u3000", "Song"},
        {"Song\u00A0\u00A0Title", "Song Title"},
        // Arabic-Indic digits form a year.
        {"Song - \u0662\u0660\u0661\u0661 Remaster", "Song"},
        // A letter after the keyword continues the word, whatever its script.
        {"Song (Live\u00E9)", "Song (Live\u00E9)"},
        {"Song (Live\u0436)", "Song (Live\u0436)"},
        // A combining accent makes "e" a different character, so "Livé" is not "Live".
        {"Song (Live\u0301)", "Song (Live\u0301)"},
        // A dash with a combining mark is no longer a dash.
        {"Song -\u0338 Live", "Song -\u0338 Live"},
        // Case mapping is not limited to ASCII: the Kelvin sign lower-cases to "k".
        {"Song (Bonus Trac\u212A)", "Song"},
        {"Caf\u00E9 \u2014 Live", "Caf\u00E9"},
    });
}

}  // namespace
}  // namespace nimbrel
