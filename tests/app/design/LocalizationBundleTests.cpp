/*
 * These tests follow a string lookup from the preferred languages to the displayed text: a
 * language list is reduced to a code, the code selects a folder, and a key missing from that
 * folder's table is returned unchanged. Most of them run on a small folder tree written afresh for
 * each test, and the last reads the application's own English table.
 */
#include "app/design/LocalizationBundle.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "app/design/HUDPage.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel {
namespace {

namespace fs = std::filesystem;

TEST(LocalizationBundleTest, LanguageCodeDropsRegionAndScript) {
    struct Case {
        std::vector<std::string> languages;
        std::string code;
    };
    // Only the first language counts. The code is its first non-empty piece between hyphens or
    // underscores, so "_fr" gives "fr", while "-", an empty string and an empty list give "en".
    const Case cases[] = {
        {{"de-CH", "fr"}, "de"}, {{"pt_BR"}, "pt"}, {{"zh-Hans-CN"}, "zh"}, {{}, "en"},
        {{"-"}, "en"},           {{"_fr"}, "fr"},   {{""}, "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizationBundle::languageCode(c.languages), c.code)
            << (c.languages.empty() ? "(none)" : c.languages[0]);
    }
}

class LocalizationFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders.
        root_ = fs::temp_directory_path() / ("nimbrel-localization-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        write("de", R"({"Now": "Jetzt", "Today": "Heute"})");
        // The text contains a closing parenthesis followed by a quote, which would end a raw
        // string without the `json` delimiter.
        write("en", R"json({"Today": "Today (English table)"})json");
        // The object is cut off on purpose, to serve as the malformed table.
        write("fr", R"({"Now": )");
    }
    void TearDown() override { fs::remove_all(root_); }
    void write(const std::string& folder, const std::string& json) {
        fs::create_directories(root_ / folder);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a bundle reads it.
        std::ofstream(root_ / folder / "strings.json") << json;
    }
    fs::path root_;
};

TEST_F(LocalizationFolderTest, ChoosesTheLanguageFolderAndFallsBackToTheKey) {
    const LocalizationBundle bundle = LocalizationBundle::choose(root_, {"de-CH"});
    EXPECT_EQ(bundle.directory(), root_ / "de");
    EXPECT_EQ(bundle.localizedString("Now"), "Jetzt");
    EXPECT_EQ(bundle.localizedString("File Shelf"), "File Shelf");
}

// A code that names no folder of the resource folder, a parent folder among them, reads its English table.
TEST_F(LocalizationFolderTest, AnUnknownLanguageUsesTheResourceFolderItself) {
    for (const char* language : {"ja-JP", "..", "de/../de", "."}) {
        const LocalizationBundle bundle = LocalizationBundle::choose(root_, {language});
        EXPECT_EQ(bundle.directory(), root_) << language;
        EXPECT_EQ(bundle.localizedString("Today"), "Today (English table)") << language;
        // This key exists in the German table but not in the English one, so getting it back shows
        // that no German text was read, even for "de/../de".
        EXPECT_EQ(bundle.localizedString("Now"), "Now") << language;
    }
}

TEST_F(LocalizationFolderTest, AMalformedTableShowsEveryKeyAsItself) {
    EXPECT_EQ(LocalizationBundle::choose(root_, {"fr"}).localizedString("Now"), "Now");
}

TEST(ShippedStringTableTest, EnglishTableHoldsThePageLabels) {
    const LocalizationBundle english = LocalizationBundle::choose(NimbrelLocalization::resourceRoot(), {"en"});
    // Missing keys come back as themselves and these labels equal their keys, so the loop alone
    // would also pass with no table; the folder is checked first.
    ASSERT_EQ(english.directory().filename(), "en");
    for (HUDPage page : allHUDPages) {
        const std::string key(accessibilityLabelKey(page));
        EXPECT_EQ(english.localizedString(key), key);
    }
}

}  // namespace
}  // namespace nimbrel
