/*
 * Runs queries through SettingsSearchPolicy and compares the tabs found, the section heading a
 * query leads to, and the translated variants of a text. A tab matches when every word of the
 * query occurs somewhere in its texts, whereas a heading needs one keyword that holds all the
 * words. With an empty list of bundles only the English texts count; the last test writes its own
 * German and French ones to a scratch folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/SettingsSearchPolicy.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct SearchCase {
    const char* name;
    const char* query;
    // The tabs the query finds, in sidebar order.
    std::vector<SettingsTab> found;
};

// Walks the tabs in the order of allCases, so the expected lists must name them in that order too.
// A query that fits nothing gives an empty list.
std::vector<SettingsTab> tabsMatching(const std::string& query, const std::vector<LocalizationBundle>& bundles) {
    std::vector<SettingsTab> found;
    for (const SettingsTab tab : allCases<SettingsTab>()) {
        if (SettingsSearchPolicy::tabMatches(tab, query, bundles)) {
            found.push_back(tab);
        }
    }
    return found;
}

class SettingsSearchTableTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SettingsSearchTableTest, findsTheTabsWhoseTextsHoldEveryWord) {
    EXPECT_EQ(tabsMatching(GetParam().query, {}), GetParam().found);
}

using enum SettingsTab;
// The names serve as test names, for which gtest accepts only letters, digits and underscores,
// without duplicates. Some cases explain each other: "wifi" alone finds Network, yet "lock wifi"
// finds nothing, as no tab holds both words. "live activities" finds all the tabs of that group
// through the group's title.
INSTANTIATE_TEST_SUITE_P(
    EnglishTexts, SettingsSearchTableTest,
    ::testing::Values(
        SearchCase{"twoWordsInDifferentTexts", "lock glass", {lockScreen}},
        SearchCase{"aHyphenIsNotSkipped", "lock wifi", {}}, SearchCase{"lowerCaseHyphenated", "wi-fi", {network}},
        SearchCase{"capitals", "WI-FI", {network}}, SearchCase{"diacriticsIgnored", "blúétooth", {sources, bluetooth}},
        SearchCase{"precomposedAndDecomposedAlike", "e\u0301vents", {calendar}},
        SearchCase{"byID", "nowplaying", {nowPlaying}},
        SearchCase{"byGroupTitle", "live activities", {nowPlaying, calendar, shelf, lockScreen}},
        SearchCase{"permissionsIsTitledPrivacy", "privacy task lists", {permissions}},
        SearchCase{"threeLetters", "bat", {battery, bluetooth}},
        SearchCase{"wordsAroundTabsAndNewlines", " \t dur\n", {battery, bluetooth, sound, focus, network}},
        SearchCase{"hotKeyInTwoWords", "hot key", {general}}, SearchCase{"hotkeyInOneWord", "Hotkey", {general}},
        SearchCase{"wallpaperOnThePagesThatSpeakOfIt", "wallpaper", {appearance, lockScreen}},
        SearchCase{"aSectionsHeading", "autostart", {general}},
        SearchCase{"anotherWordForAutostart", "startup", {general}},
        SearchCase{"wifiWithoutItsHyphen", "wifi", {network}}, SearchCase{"wireless", "wireless", {network}},
        SearchCase{"theTrayIconAndTheShelfsTray", "tray", {general, shelf}},
        SearchCase{"theSizeScale", "scale", {appearance}}, SearchCase{"nothing", "zzz", {}}),
    testing_support::CaseName());

// The section of a page that a query leads to: the first keyword holding every word names it.
TEST(SettingsSearchTests, aQueryLeadsToTheSectionItsKeywordNames) {
    struct Case {
        SettingsTab tab;
        const char* query;
        std::optional<std::string_view> heading;
    };
    // The heading need not contain the query: "login" leads to "Autostart", and "wallpaper" on the
    // Lock Screen tab leads to "Material".
    const Case cases[] = {
        {general, "shortcut", "Global shortcut"},
        {general, "hot key", "Global shortcut"},
        {general, "HOTKEY", "Global shortcut"},
        {general, "login", "Autostart"},
        {general, "gestures", "Gestures"},
        {general, "hover", "Behavior"},
        {sound, "output", "Output"},
        {lockScreen, "wallpaper", "Material"},
        {general, "autostart", "Autostart"},
        {general, "startup", "Autostart"},
        {network, "wireless", "Wi-Fi"},
        {appearance, "scale", "Size"},
        {general, "tray", "Tray icon"},
        {general, "indicator", "Tray icon"},
        // Words that no one keyword holds together, a blank query, a tab the words are not in: no section.
        {general, "hot gestures", std::nullopt},
        {general, "  ", std::nullopt},
        {sound, "shortcut", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsSearchPolicy::sectionHeading(c.tab, c.query, {}), c.heading) << c.query;
    }
}

TEST(SettingsSearchTests, aBlankQueryMatchesEveryTab) {
    for (const char* query : {"", "   ", "\n\t "}) {
        // The quotes in the message make a blank query visible when the check fails.
        EXPECT_EQ(tabsMatching(query, {}).size(), allCases<SettingsTab>().size()) << '"' << query << '"';
    }
}

TEST(SettingsSearchTests, aWordOfAnotherLanguageFindsTheTabWhoseTextsTranslateToIt) {
    testing_support::ScratchFolder resources;
    std::filesystem::create_directories(resources / "de");
    std::filesystem::create_directories(resources / "fr");
    // This folder must be passed over, which leaves two bundles.
    std::filesystem::create_directories(resources / "notalanguage");
    std::ofstream(resources / "de" / "strings.json") << R"({"Reduce Motion": "Bewegung reduzieren",
        "Notifications": "Mitteilungen"})";
    std::ofstream(resources / "fr" / "strings.json") << R"({"Lead time": "Délai"})";
    const auto bundles = SettingsSearchPolicy::bundlesIn(resources.path());
    ASSERT_EQ(bundles.size(), 2U);

    EXPECT_EQ(tabsMatching("bewegung", bundles), std::vector{accessibility});
    // Capitals and accents are ignored in translations as well, so "DELAI" finds "Délai", the
    // French text for "Lead time" on the Calendar tab.
    EXPECT_EQ(tabsMatching("DELAI", bundles), std::vector{calendar});
    EXPECT_EQ(tabsMatching("mitteilungen", bundles), (std::vector{battery, bluetooth, sound, focus, network}));
    // The same German word finds nothing without the bundles, so the match above came from the
    // translation.
    EXPECT_TRUE(tabsMatching("bewegung", {}).empty());

    const auto variants = SettingsSearchPolicy::localizedVariants({"Lead time", "Other"}, bundles);
    // Two texts in three passes, one for the originals and one for each bundle, make six entries.
    // Only French translates "Lead time"; a text without a translation is repeated as it stands,
    // and duplicates are kept.
    EXPECT_EQ(variants, (std::vector<std::string>{"Lead time", "Other", "Délai", "Other", "Lead time", "Other"}));
}

}  // namespace
}  // namespace nimbrel
