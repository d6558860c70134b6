/*
 * Drives SettingsNavigation over a StateStore kept in a scratch folder and compares the tab
 * selected now with the tab stored under lastSelectedTabKey. A tab picked through select is
 * stored, while a move caused by a search is not, so ending the search can return to the picked
 * tab. Building another navigation over the same store shows what a later start would open on.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include "app/settings/SettingsNavigation.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using enum SettingsTab;

class SettingsNavigationTest : public ::testing::Test {
protected:
    SettingsNavigationTest() { testing_support::qtApplication(); }

    QString storedTab() const { return stateStore.value(SettingsNavigation::lastSelectedTabKey).toString(); }
    // Types the text one letter at a time, as the search field reports each keystroke.
    static void type(SettingsNavigation& navigation, const std::string& text) {
        // For "dur" the navigation receives "d", "du" and "dur", so the selection may move at each
        // step. The prefixes are cut by bytes, which suits the ASCII words passed here; an empty
        // text sends nothing.
        for (std::size_t length = 1; length <= text.size(); ++length) {
            navigation.setSearchText(text.substr(0, length));
        }
    }

    // Declared before stateStore, whose path is built from it, and so destroyed after it.
    testing_support::ScratchFolder folder;
    StateStore stateStore{folder / "defaults.conf", testing_support::localFileWriter()};
};

TEST_F(SettingsNavigationTest, opensOnTheKeptTabAndOnGeneralWhenNoTabIsKept) {
    EXPECT_EQ(SettingsNavigation(stateStore).selected().value(), general);
    // None of these names a tab: an unknown word, empty text, a number, and "Network", which
    // differs from the stored form "network" by its capital.
    for (const QVariant& kept : {QVariant("nosuchtab"), QVariant(""), QVariant(7), QVariant("Network")}) {
        stateStore.setValue(SettingsNavigation::lastSelectedTabKey, kept);
        EXPECT_EQ(SettingsNavigation(stateStore).selected().value(), general) << kept.toString().toStdString();
    }
    SettingsNavigation first(stateStore);
    first.select(lockScreen);
    EXPECT_EQ(storedTab(), "lockScreen");
    EXPECT_EQ(SettingsNavigation(stateStore).selected().value(), lockScreen);
}

TEST_F(SettingsNavigationTest, theSelectionFollowsTheResultsWithoutBeingKeptAndComesBackWhenTheSearchEnds) {
    SettingsNavigation navigation(stateStore);
    navigation.select(general);
    navigation.setSearchText("b");
    EXPECT_EQ(navigation.selected().value(), general);
    navigation.setSearchText("ba");
    EXPECT_EQ(navigation.selected().value(), general) << "its keyword Global shortcut holds b and a";
    // General no longer matches, so the selection moves to the first result, Battery, ahead of
    // Bluetooth.
    navigation.setSearchText("bat");
    EXPECT_EQ(navigation.selected().value(), battery);
    EXPECT_EQ(storedTab(), "general");
    navigation.setSearchText("");
    EXPECT_EQ(navigation.selected().value(), general);
    EXPECT_EQ(storedTab(), "general");
    EXPECT_FALSE(navigation.isSearching());
}

TEST_F(SettingsNavigationTest, aSelectedTabThatMatchesStaysAndAQueryWithoutResultsMovesNothing) {
    SettingsNavigation navigation(stateStore);
    navigation.select(sound);
    // Battery and Bluetooth also match and come before Sound, so staying here shows that a
    // matching selection wins over the first result.
    type(navigation, "dur");
    EXPECT_EQ(navigation.selected().value(), sound);
    // Every word has to match, so "zzz" empties the results although "dur" still fits Sound.
    navigation.setSearchText("dur zzz");
    EXPECT_EQ(navigation.selected().value(), sound);
    EXPECT_FALSE(navigation.hasResults());
    navigation.setSearchText("zzz");
    EXPECT_EQ(navigation.selected().value(), sound);
}

TEST_F(SettingsNavigationTest, aTabPickedDuringASearchIsKeptAndStaysWhenTheSearchEnds) {
    SettingsNavigation navigation(stateStore);
    navigation.select(general);
    type(navigation, "duration");
    EXPECT_EQ(navigation.selected().value(), battery);
    // A pick made during the search also replaces General as the tab to come back to.
    navigation.select(network);
    EXPECT_EQ(storedTab(), "network");
    navigation.setSearchText("  ");
    EXPECT_EQ(navigation.selected().value(), network);
    // A later search starts from the picked tab, which comes back once it ends.
    type(navigation, "lock");
    EXPECT_EQ(navigation.selected().value(), lockScreen);
    navigation.setSearchText("");
    EXPECT_EQ(navigation.selected().value(), network);
    EXPECT_EQ(storedTab(), "network");
}

TEST_F(SettingsNavigationTest, aQueryOfWhiteSpaceIsNoSearch) {
    SettingsNavigation navigation(stateStore);
    navigation.select(about);
    navigation.setSearchText(" \n ");
    EXPECT_FALSE(navigation.isSearching());
    EXPECT_TRUE(navigation.hasResults());
    // The blank query before this must not have disturbed the tab to return to, which is still
    // About.
    navigation.setSearchText("lock");
    EXPECT_EQ(navigation.selected().value(), lockScreen);
    navigation.setSearchText("");
    EXPECT_EQ(navigation.selected().value(), about);
    EXPECT_EQ(storedTab(), "about");
}

}  // namespace
}  // namespace nimbrel
