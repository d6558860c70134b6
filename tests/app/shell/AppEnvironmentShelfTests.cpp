// What the island does once files were added from the shelf's open panel.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <QApplication>
#include <QFileDialog>

#include "app/design/HUDNavigationModel.h"
#include "app/shelf/FileShelfHub.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/ConditionWait.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;
using testing_support::PrintTo;

// Top-level widgets include hidden ones, so the visibility check keeps a closed dialog that still
// exists from being returned. Null means that no file dialog is on screen.
QFileDialog* shownFileDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

// One row: `openFirst` and `adds` choose what the test does, and the fields after them are what it
// expects at the end.
struct RevealCase {
    std::string name;
    bool openFirst;
    bool adds;
    HUDMode::Kind mode;
    HUDPage page;
    ShelfSection section;
    int userExpansions;
};

class ShelfAdditionRevealTest : public testing::TestWithParam<RevealCase> {};

TEST_P(ShelfAdditionRevealTest, OpensACompactIslandOnTheShelfFilesOnlyWhenFilesWereAdded) {
    const RevealCase& c = GetParam();
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    HUDNavigationModel& navigation = harness.provided<HUDNavigationModel>();
    FileShelfHub& shelf = harness.provided<FileShelfHub>();
    // The start differs from the shelf's files in both page and section, so a reveal shows in
    // either, and the rows that add nothing can check that both stayed put.
    navigation.selectPage(HUDPage::system);
    navigation.selectShelfSection(ShelfSection::clipboard);
    if (c.openFirst) {
        harness.store().apply(HUDInput::clickActivated());
        harness.run();
    }
    int expansions = 0;
    // Counting starts after the optional click above, which leaves the click's own expansion out:
    // `filesWhileOpen` expects 0, and the 1 of `filesWhileCompact` comes from what follows.
    const Subscription counted = harness.store().addUserExpansionObserver([&] { ++expansions; });
    const std::string picked = harness.directory().string() + "/picked.txt";
    // The temporary stream closes at the end of this statement, so the file and its text are on
    // disk before the dialog selects it.
    std::ofstream(picked) << "picked";

    shelf.addFromOpenPanel();
    QFileDialog* const dialog = shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    if (c.adds) {
        dialog->selectFile(QString::fromStdString(picked));
        // `QFileDialog` declares `accept()` protected while `QDialog` has it public and virtual,
        // so the cast makes the call compile and still runs the file dialog's override.
        static_cast<QDialog*>(dialog)->accept();  // as its "Add…" button does
        ASSERT_TRUE(testing_support::waitUntil([&] { return !shelf.items().value().empty(); },
                                               [&] {
                                                   harness.run();
                                                   return false;
                                               }));
    } else {
        dialog->reject();
    }
    // After a rejected dialog this is the first run, so a reveal that was queued by mistake would
    // show in the checks below.
    harness.run();

    EXPECT_EQ(harness.mode(), c.mode);
    EXPECT_EQ(navigation.selectedPage().value(), c.page);
    EXPECT_EQ(navigation.selectedShelfSection().value(), c.section);
    EXPECT_EQ(expansions, c.userExpansions);
}

INSTANTIATE_TEST_SUITE_P(Additions, ShelfAdditionRevealTest,
                         testing::Values(RevealCase{"filesWhileCompact", false, true, HUDMode::Kind::expanded,
                                                    HUDPage::shelf, ShelfSection::files, 1},
                                         RevealCase{"filesWhileOpen", true, true, HUDMode::Kind::expanded,
                                                    HUDPage::shelf, ShelfSection::files, 0},
                                         RevealCase{"noneWhileCompact", false, false, HUDMode::Kind::compact,
                                                    HUDPage::system, ShelfSection::clipboard, 0},
                                         RevealCase{"noneWhileOpen", true, false, HUDMode::Kind::expanded,
                                                    HUDPage::system, ShelfSection::clipboard, 0}),
                         testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
