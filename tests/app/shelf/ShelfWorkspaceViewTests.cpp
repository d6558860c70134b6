/*
 * Drives the shelf page as a user would and checks what its header and sections then show. Clicks,
 * drops and accessible actions change the hubs and the navigation model, and the page follows
 * them. Transitions stand still until a test runs frames, so their start, middle and end can each
 * be checked. The last test paints the page inside another widget's opacity effect and watches the
 * log.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>

#include "app/design/IslandIconButton.h"
#include "app/shelf/ClipboardHistoryView.h"
#include "app/shelf/FileShelfView.h"
#include "app/shelf/ShelfCardMouseView.h"
#include "app/shelf/ShelfDragAllHandle.h"
#include "app/shelf/ShelfNoticeRow.h"
#include "app/shelf/ShelfSectionTab.h"
#include "app/shelf/ShelfWorkspaceView.h"
#include "tests/app/shelf/ShelfViewFixture.h"
#include "tests/support/LogCapture.h"

namespace nimbrel::testing_support {
namespace {

class ShelfWorkspaceViewTest : public ShelfViewFixture {
protected:
    // Builds the page on first use, so a test can fill the hubs or choose a section before the
    // page exists. The width counts only in that first call.
    ShelfWorkspaceView& page(int width = 640) {
        if (!page_) {
            page_ = std::make_unique<ShelfWorkspaceView>(environment());
            page_->resize(width, 220);
            // Child widgets report themselves visible only while their window is shown, and the
            // tests rely on that.
            page_->show();
        }
        return *page_;
    }

    // The names are gathered in a fixed order, so the tests can compare the whole list.
    std::vector<std::string> shownControls() {
        std::vector<std::string> shown;
        if (page().dragAllHandle()->isVisible()) shown.push_back("dragAll");
        if (page().addButton()->isVisible()) shown.push_back("add");
        if (page().clearFilesButton()->isVisible()) shown.push_back("clearFiles");
        if (page().clearClipboardButton()->isVisible()) shown.push_back("clearClipboard");
        return shown;
    }

    // Declared in the derived class, so the page is destroyed before the fixture's hubs, models
    // and clocks that it was built over.
    std::unique_ptr<ShelfWorkspaceView> page_;
};

TEST_F(ShelfWorkspaceViewTest, TheHeaderOffersTheShownSectionsControls) {
    EXPECT_EQ(shownControls(), std::vector<std::string>{"add"});
    dropFiles({"a.txt"});
    EXPECT_EQ(shownControls(), (std::vector<std::string>{"add", "clearFiles"}));
    dropFiles({"b.txt"});
    EXPECT_EQ(shownControls(), (std::vector<std::string>{"dragAll", "add", "clearFiles"}));
    EXPECT_EQ(page().filesTab()->look().count, QStringLiteral("2"));
    page().clipboardTab()->click();
    EXPECT_EQ(navigation.selectedShelfSection().value(), ShelfSection::clipboard);
    EXPECT_TRUE(shownControls().empty()) << "an empty history has nothing to clear";
    // A second of frames lets the transition end before the visibility of the two sections is
    // checked.
    runFrames(1);
    EXPECT_TRUE(page().clipboardView()->isVisible());
    EXPECT_FALSE(page().filesView()->isVisible());
    page().filesTab()->click();
    page().clearFilesButton()->click();
    // Runs what clearing may have left on the executors before the items are read.
    settle();
    EXPECT_TRUE(fileHub.items().value().empty());
}

TEST_F(ShelfWorkspaceViewTest, ATappedTabBringsItsSectionInAtTheMotionLevelsPace) {
    page();
    page().clipboardTab()->click();
    // No frame has run since the click, so the section has barely begun to appear and the tab's
    // label has not reached its final colour.
    EXPECT_LT(page().sectionOpacity(), 0.1);
    EXPECT_NE(page().clipboardTab()->shownLabelColor(), page().clipboardTab()->look().labelColor);
    runFrames(1);
    EXPECT_EQ(page().sectionOpacity(), 1);
    EXPECT_EQ(page().clipboardTab()->shownLabelColor(), page().clipboardTab()->look().labelColor);

    dropFiles({"a.txt"});
    EXPECT_EQ(navigation.selectedShelfSection().value(), ShelfSection::files);
    EXPECT_EQ(page().sectionOpacity(), 1) << "only a tapped tab animates";

    setAnimation(AnimationIntensity::reduced);
    page().clipboardTab()->click();
    // Four frames, about 0.067 seconds, land in the middle of the reduced fade. The next 0.1
    // seconds are enough to finish it.
    runFrames(0.06);
    EXPECT_GT(page().sectionOpacity(), 0.3);
    EXPECT_LT(page().sectionOpacity(), 1) << "reduced motion cross-fades with the reduced fade";
    runFrames(0.1);
    EXPECT_EQ(page().sectionOpacity(), 1);

    setAnimation(AnimationIntensity::off);
    page().filesTab()->click();
    // With animation off the click leads straight to the end state, so no frame is run before the
    // check.
    EXPECT_EQ(page().sectionOpacity(), 1);
    EXPECT_EQ(page().filesTab()->shownLabelColor(), page().filesTab()->look().labelColor);
}

TEST_F(ShelfWorkspaceViewTest, TheHandleSelectsEveryFileAndTheTabsReadTheirStateForAssistiveTechnologies) {
    dropFiles({"a.txt", "b.txt"});
    performAccessibleAction(*page().dragAllHandle(), "Select all");
    EXPECT_EQ(fileHub.selectedIDs().value().size(), 2U);
    // The same interface is read before and after the press, so its value has to follow the tab
    // instead of being fixed when it was first queried.
    QAccessibleInterface* clipboardTab = QAccessible::queryAccessibleInterface(page().clipboardTab());
    EXPECT_EQ(clipboardTab->text(QAccessible::Name), QStringLiteral("Clipboard"));
    EXPECT_EQ(clipboardTab->text(QAccessible::Value), QStringLiteral("Not selected"));
    performAccessibleAction(*page().clipboardTab(), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(navigation.selectedShelfSection().value(), ShelfSection::clipboard);
    EXPECT_EQ(clipboardTab->text(QAccessible::Value), QStringLiteral("Selected"));
}

TEST_F(ShelfWorkspaceViewTest, AFileAddedWhileTheClipboardShowsBringsTheFilesBack) {
    dropFiles({"a.txt", "b.txt"});
    // The section is chosen after the drop, because adding files would bring the files section
    // back.
    navigation.selectShelfSection(ShelfSection::clipboard);
    page();
    // This takes the count from 2 to 1, which must leave the clipboard showing. The next drop
    // takes it from 1 to 2 and brings the files back.
    fileHub.remove(fileHub.items().value().front());
    EXPECT_EQ(navigation.selectedShelfSection().value(), ShelfSection::clipboard);
    dropFiles({"c.txt"});
    EXPECT_EQ(navigation.selectedShelfSection().value(), ShelfSection::files);
}

TEST_F(ShelfWorkspaceViewTest, NoticesAnAddThatDidNotFitInTheFilesSectionOnly) {
    page();
    std::vector<std::string> names;
    // The fixture's shelf holds 8, so 11 files in one drop leave 3 that do not fit.
    for (int index = 0; index < 11; ++index)
        names.push_back("f" + std::to_string(index) + ".txt");
    dropFiles(names);
    EXPECT_TRUE(page().notice()->isVisible());
    EXPECT_EQ(page().notice()->text(), QStringLiteral("3 items did not fit"));
    // The notice belongs to the files section and hides while the clipboard is shown, even though
    // the counts of the add still stand.
    navigation.selectShelfSection(ShelfSection::clipboard);
    EXPECT_FALSE(page().notice()->isVisible());
    navigation.selectShelfSection(ShelfSection::files);
    fileHub.remove(fileHub.items().value().front());
    EXPECT_FALSE(page().notice()->isVisible()) << "a removal takes the last add's counts away";
}

TEST_F(ShelfWorkspaceViewTest, CountsASelectionInTheFullHeaderAndDropsTitlesWhereTheyDoNotFit) {
    dropFiles({"a.txt", "b.txt"});
    page();
    fileHub.selectAll();
    EXPECT_TRUE(page().showsFullHeader());
    EXPECT_TRUE(page().selectionCount()->isVisible());
    EXPECT_EQ(page().selectionCount()->text(), QStringLiteral("2 selected"));
    // At 150 pixels the tabs drop their titles and the selection count goes, but the accessible
    // name stays, so a screen reader can still tell the tabs apart.
    page().resize(150, 220);
    EXPECT_FALSE(page().showsFullHeader());
    EXPECT_FALSE(page().filesTab()->showsTitle());
    EXPECT_FALSE(page().selectionCount()->isVisible());
    EXPECT_EQ(page().filesTab()->accessibleName(), QStringLiteral("Files"));
}

TEST_F(ShelfWorkspaceViewTest, AClickOnTheDragAllHandleSelectsEveryFile) {
    dropFiles({"a.txt", "b.txt", "c.txt"});
    ShelfCardMouseView& handle = *page().dragAllHandle()->mouseView();
    // Press and release fall on the same point with no move between them, which makes a click and
    // not a drag. The release lists no held button, as Qt reports it once the last one is up.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(&handle, &press);
    QApplication::sendEvent(&handle, &release);
    EXPECT_EQ(fileHub.selectedIDs().value().size(), 3U);
    EXPECT_EQ(handle.configuration().contextMenu(), nullptr);
}

TEST_F(ShelfWorkspaceViewTest, SwitchingSectionsInsideTheIslandsEffectPaintsEveryFrame) {
    dropFiles({"a.txt", "b.txt"});
    // Enabled before the copy, so that the history takes it in and the clipboard section has
    // something to paint.
    clipboardHub.setEnabled(true);
    clipboard.copy("one");
    // On screen the page is part of the island's content, which an effect of the island draws straight
    // through once it stands at full opacity.
    QWidget island;
    // The island takes ownership of the effect, and of the page as its child, so neither is
    // deleted here.
    auto* islandEffect = new QGraphicsOpacityEffect;
    islandEffect->setOpacity(1);
    island.setGraphicsEffect(islandEffect);
    auto* shelfPage = new ShelfWorkspaceView(environment(), &island);
    shelfPage->setGeometry(0, 0, 640, 220);
    island.resize(640, 220);
    island.show();
    // The first show is handled before the log is captured, so the lines that follow come from
    // switching sections.
    QApplication::processEvents();
    LogCapture log;
    double faded = 1;
    for (ShelfSectionTab* tab : {shelfPage->clipboardTab(), shelfPage->filesTab()}) {
        tab->click();
        for (int frame = 0; frame < 60; ++frame) {
            runFrames(1.0 / 60);
            faded = std::min(faded, shelfPage->sectionOpacity());
            // A repaint draws at once, where an update could be merged with later ones, so the
            // page is painted at each step of the fade.
            island.repaint();
        }
    }
    std::vector<std::string> painterLines;
    for (const LogLine& line : log.lines()) {
        // Qt's warnings about wrong use of a painter name QPainter, so other log lines do not
        // count against the page.
        if (line.message.find("QPainter") != std::string::npos) painterLines.push_back(line.message);
    }
    // The message is put together only when the check fails, so the first line is read only from a
    // list that has one.
    EXPECT_TRUE(painterLines.empty()) << painterLines.size() << " lines, the first: " << painterLines.front();
    // The lowest opacity seen shows that the fade did run, since a page that switched at once
    // would also leave the log empty.
    EXPECT_LT(faded, 0.5) << "the sections still fade in";
    EXPECT_EQ(shelfPage->sectionOpacity(), 1);
    EXPECT_TRUE(shelfPage->filesView()->isVisible());
    EXPECT_FALSE(shelfPage->clipboardView()->isVisible());
}

}  // namespace
}  // namespace nimbrel::testing_support
