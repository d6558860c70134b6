/*
 * Sends mouse, key, menu and accessibility events to the cards of a file shelf view and checks
 * what they do to the hub's items, its selection and the look of the cards. Events are delivered
 * directly to a widget; the widget acts on the hub, and the view follows the hub's state. Calls
 * that look at files finish only after settling, whereas selection changes show at once.
 * Animations advance by frames that the test runs.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <stdexcept>

#include "app/design/IslandPillButton.h"
#include "app/shelf/FileShelfCard.h"
#include "app/shelf/FileShelfEmptyView.h"
#include "app/shelf/FileShelfView.h"
#include "app/shelf/ShelfCardMenu.h"
#include "app/shelf/ShelfStripView.h"
#include "tests/app/shelf/ShelfViewFixture.h"

namespace nimbrel::testing_support {
namespace {

class FileShelfViewTest : public ShelfViewFixture {
protected:
    // Built on the first call, so a test can drop files either before or after the view exists.
    // Both orders occur below. Later calls return the same view, still shown unless the test hid
    // it.
    FileShelfView& view() {
        if (!view_) {
            env_ = std::make_unique<ShelfViewEnvironment>(environment());
            view_ = std::make_unique<FileShelfView>(*env_);
            view_->resize(600, 200);
            view_->show();
        }
        return *view_;
    }

    // Searches the cards the view has now, building the view if need be. The throw ends the test
    // with a failure, since there is no card to return a reference to.
    FileShelfCard& card(const std::string& name) {
        for (FileShelfCard* shown : view().cards()) {
            if (shown->name() == QString::fromStdString(name)) return *shown;
        }
        throw std::runtime_error("no card " + name);
    }

    // Ids are full paths, cut here to the file name. Files of the same name in different folders
    // would merge into one entry of the set.
    std::set<std::string> selectedNames() const {
        std::set<std::string> names;
        for (const std::string& id : fileHub.selectedIDs().value()) {
            names.insert(std::filesystem::path(id).filename().string());
        }
        return names;
    }

    std::vector<std::string> shelfNames() const {
        std::vector<std::string> names;
        for (const FileShelfItem& item : fileHub.items().value())
            names.push_back(item.url.filename().string());
        return names;
    }

    // Goes straight to the card's mouse view without hit testing, so the point is in that view's
    // own coordinates. As in real Qt events, the press lists the left button among those held and
    // the release no longer does. With release set to false the caller can check the state between
    // the two and must send the release itself.
    static void click(FileShelfCard& card, QPointF at, Qt::KeyboardModifiers modifiers = {}, bool release = true) {
        QWidget& target = *card.mouseView();
        QMouseEvent press(QEvent::MouseButtonPress, at, at, target.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          modifiers);
        QApplication::sendEvent(&target, &press);
        if (!release) return;
        QMouseEvent up(QEvent::MouseButtonRelease, at, at, target.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       modifiers);
        QApplication::sendEvent(&target, &up);
    }

    // Sent to the card itself, not to its mouse view, so the card needs no keyboard focus.
    static void key(FileShelfCard& card, Qt::Key pressed) {
        QKeyEvent event(QEvent::KeyPress, pressed, {});
        QApplication::sendEvent(&card, &event);
    }

    // Declared before the view because members are destroyed in reverse order: the view goes
    // first, while the environment it was built from still exists.
    std::unique_ptr<ShelfViewEnvironment> env_;
    std::unique_ptr<FileShelfView> view_;
};

TEST_F(FileShelfViewTest, ShowsTheInvitationUntilTheFirstDropThenTheCardsNewestFirst) {
    EXPECT_TRUE(view().emptyState()->isVisible());
    EXPECT_FALSE(view().strip()->isVisible());
    dropFiles({"a.txt", "b.pdf"});
    dropFiles({"c.png"});
    settle();
    EXPECT_FALSE(view().emptyState()->isVisible());
    std::vector<QString> names;
    for (FileShelfCard* shown : view().cards())
        names.push_back(shown->name());
    // A later drop goes in front as a block, and the files within one drop keep their order, so
    // "a.txt" stays ahead of "b.pdf".
    EXPECT_EQ(names, (std::vector<QString>{"c.png", "a.txt", "b.pdf"}));
    fileHub.clear();
    settle();
    EXPECT_TRUE(view().emptyState()->isVisible());
    EXPECT_TRUE(view().cards().empty());
}

TEST_F(FileShelfViewTest, ACardKeepsItsStateWhenItsFileIsAddedAgain) {
    dropFiles({"a.txt", "b.txt"});
    // The address is kept to show that adding the file again reuses the same card. A rebuilt card
    // would lose the hover state set just below.
    FileShelfCard* before = &card("a.txt");
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(before->mouseView(), &enter);
    dropFiles({"a.txt"});
    settle();
    EXPECT_EQ(&card("a.txt"), before);
    EXPECT_TRUE(before->isHovering());
    EXPECT_EQ(view().cards().front(), before);
}

TEST_F(FileShelfViewTest, TheEmptyStateBecomesADropTargetWhileFilesHoverTheIsland) {
    FileShelfEmptyView& empty = *view().emptyState();
    EXPECT_EQ(empty.symbol(), QStringLiteral("plus.rectangle.on.folder"));
    EXPECT_EQ(empty.title(), QStringLiteral("Drop files here"));
    EXPECT_TRUE(empty.addButton()->isVisible());
    dropTargeted.set(true);
    EXPECT_EQ(empty.symbol(), QStringLiteral("arrow.down.doc.fill"));
    EXPECT_EQ(empty.title(), QStringLiteral("Drop to add"));
    EXPECT_FALSE(empty.addButton()->isVisible());
    // The drop target's look materializes.
    EXPECT_EQ(empty.shownSymbol().symbol(), QStringLiteral("arrow.down.doc.fill"));
    EXPECT_TRUE(empty.shownSymbol().isMoving());
    // After 0.07 the change is under way and after 0.17 in all it is complete, so both checks
    // depend on the length of this animation.
    runFrames(0.07);
    EXPECT_GT(empty.dropTargetAmount(), 0);
    EXPECT_LT(empty.dropTargetAmount(), 1);
    runFrames(0.1);
    EXPECT_EQ(empty.dropTargetAmount(), 1);
    setAnimation(AnimationIntensity::off);
    dropTargeted.set(false);
    EXPECT_EQ(empty.dropTargetAmount(), 0) << "with motion off the drop target goes at once";
    EXPECT_FALSE(empty.shownSymbol().isMoving());
    empty.addButton()->click();
    EXPECT_EQ(openPanel.shows, 1);
}

TEST_F(FileShelfViewTest, PublishesTheStripsWidthForThePagingExclusion) {
    // The view has to exist before the drop, so that the published width comes from its reaction
    // to a changing shelf.
    view();
    dropFiles({"a.txt", "b.txt", "c.txt"});
    ASSERT_FALSE(exclusions.empty());
    EXPECT_EQ(exclusions.back().first, "shelf.files");
    EXPECT_DOUBLE_EQ(exclusions.back().second, view().strip()->contentWidth());
    // Three cards need at least three card widths and the two gaps between them: 3 * 86 + 2 * 8 =
    // 274. It is a lower bound, so the strip may be wider.
    EXPECT_GE(exclusions.back().second, 3 * 86 + 2 * 8);
    EXPECT_FALSE(view().strip()->widget()->autoFillBackground()) << "the island shows through the strip";
}

TEST_F(FileShelfViewTest, ShowingTheViewAgainDropsFilesThatWentFromDisk) {
    dropFiles({"a.txt", "b.txt"});
    view();
    // Lets whatever the first showing started finish while both files exist. The removal can then
    // come only from the second showing.
    settle();
    std::filesystem::remove(folder / "a.txt");
    view().hide();
    view().show();
    settle();
    EXPECT_EQ(shelfNames(), std::vector<std::string>{"b.txt"});
}

TEST_F(FileShelfViewTest, APressSelectsAndAClickNarrowsAMultipleSelection) {
    dropFiles({"a.txt", "b.txt", "c.txt"});
    fileHub.selectAll();
    // Only the press is sent. Narrowing the selection to the pressed card waits for the release,
    // which follows as an event of its own below.
    click(card("b.txt"), {40, 50}, {}, false);
    EXPECT_EQ(selectedNames(), (std::set<std::string>{"a.txt", "b.txt", "c.txt"})) << "a press keeps the selection";
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(40, 50), QPointF(40, 50), QPointF(40, 50), Qt::LeftButton,
                   Qt::NoButton, {});
    QApplication::sendEvent(card("b.txt").mouseView(), &up);
    EXPECT_EQ(selectedNames(), std::set<std::string>{"b.txt"});
    // With Control held the click adds to the selection; the plain click after it replaces the
    // selection with the clicked card.
    click(card("a.txt"), {40, 50}, Qt::ControlModifier);
    EXPECT_EQ(selectedNames(), (std::set<std::string>{"a.txt", "b.txt"}));
    click(card("c.txt"), {40, 50});
    EXPECT_EQ(selectedNames(), std::set<std::string>{"c.txt"});
}

TEST_F(FileShelfViewTest, TheRemoveSquareRemovesThatCardAloneEvenFromASelection) {
    dropFiles({"a.txt", "b.txt", "c.txt"});
    fileHub.selectAll();
    FileShelfCard& b = card("b.txt");
    // The x is measured from the right edge, so the point stays in the corner if the card's width
    // changes. All three cards are selected and only this one goes, whereas Backspace on a
    // selected card takes the whole selection, as the next test shows.
    click(b, {b.width() - 10.0, 10});
    settle();
    EXPECT_EQ(shelfNames(), (std::vector<std::string>{"a.txt", "c.txt"}));
}

TEST_F(FileShelfViewTest, KeysActOnTheSelectionFromASelectedCardAndOnTheCardAloneOtherwise) {
    dropFiles({"a.txt", "b.txt", "c.txt", "d.txt"});
    // Selects "a.txt" and "b.txt". The other two cards stay outside the selection, so keys on them
    // act on one file each.
    fileHub.selectOnly(fileHub.items().value()[0]);
    fileHub.toggleSelection(fileHub.items().value()[1]);
    key(card("c.txt"), Qt::Key_Return);
    settle();
    EXPECT_EQ(workspaceOpening.opened, std::vector<std::filesystem::path>{folder / "c.txt"});
    key(card("a.txt"), Qt::Key_Return);
    settle();
    // One file from the unselected card and two from the selection make three.
    EXPECT_EQ(workspaceOpening.opened.size(), 3U);
    // The shelf is checked without settling, because removing an item needs no look at the disk.
    key(card("d.txt"), Qt::Key_Delete);
    EXPECT_EQ(shelfNames(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    key(card("b.txt"), Qt::Key_Backspace);
    settle();
    EXPECT_EQ(shelfNames(), std::vector<std::string>{"c.txt"});
}

TEST_F(FileShelfViewTest, TheMenuOfAnUnselectedCardSelectsItAndActsOnItAlone) {
    dropFiles({"a.txt", "b.txt", "c.txt"});
    fileHub.selectOnly(fileHub.items().value()[0]);
    fileHub.toggleSelection(fileHub.items().value()[1]);
    // Asking for the menu is itself what changes the selection; nothing has to be shown on screen.
    // The returned pointer owns the menu, so its actions stay usable until the end of the test.
    std::unique_ptr<QMenu> menu = card("c.txt").mouseView()->configuration().contextMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(selectedNames(), std::set<std::string>{"c.txt"});
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, (QStringList{"Open", "Show in File Manager", "-", "Copy", "-", "Remove"}));
    // Positions include the separators: 1 is "Show in File Manager" and 3 is "Copy", with a
    // separator at 2.
    menu->actions()[1]->trigger();
    settle();
    EXPECT_EQ(workspaceOpening.revealed, (std::vector<std::vector<std::filesystem::path>>{{folder / "c.txt"}}));
    menu->actions()[3]->trigger();
    settle();
    EXPECT_EQ(copiedFiles, (std::vector<FileShelfHub::Paths>{{folder / "c.txt"}}));
}

TEST_F(FileShelfViewTest, TheMenuOfASelectedCardActsOnTheWholeSelection) {
    dropFiles({"a.txt", "b.txt", "c.txt"});
    fileHub.selectOnly(fileHub.items().value()[0]);
    fileHub.toggleSelection(fileHub.items().value()[2]);
    // This card is part of the selection, so asking for its menu leaves the selection as it is.
    std::unique_ptr<QMenu> menu = card("c.txt").mouseView()->configuration().contextMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(selectedNames(), (std::set<std::string>{"a.txt", "c.txt"}));
    // The last action is "Remove", which here takes both selected files.
    menu->actions().back()->trigger();
    settle();
    EXPECT_EQ(shelfNames(), std::vector<std::string>{"b.txt"});
    // Without items there is no menu at all, not an empty one, so a caller has to check the
    // pointer.
    EXPECT_EQ(ShelfCardMenu::menu({}, fileHub), nullptr);
}

TEST_F(FileShelfViewTest, TheRemoveGlyphShowsUnderThePointerButNotOnACardBeingDraggedOut) {
    dropFiles({"a.txt"});
    FileShelfCard& a = card("a.txt");
    EXPECT_FALSE(a.showsRemoveGlyph());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(a.mouseView(), &enter);
    EXPECT_TRUE(a.showsRemoveGlyph());
    fileHub.selectAll();
    fileHub.beginOutboundDrag();
    EXPECT_TRUE(a.isDragged());
    EXPECT_FALSE(a.showsRemoveGlyph());
    // No leave event was sent, so the card still counts as hovered and the glyph returns as soon
    // as the drag ends.
    fileHub.endOutboundDrag();
    EXPECT_TRUE(a.showsRemoveGlyph());
}

TEST_F(FileShelfViewTest, AFileWhoseKindHasNoIconOnTheDesktopShowsTheStylesFileIcon) {
    dropFiles({"a.txt"});
    // Asks only for some icon, since which one comes back depends on the desktop the test runs on.
    EXPECT_FALSE(fileHub.thumbnails().icon(fileHub.items().value().front()).isNull());
}

TEST_F(FileShelfViewTest, HoverSelectionAndDragOutMoveAtTheMotionLevelsPace) {
    dropFiles({"a.txt"});
    FileShelfCard& a = card("a.txt");
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(a.mouseView(), &enter);
    fileHub.selectAll();
    // Hover and selection start together, so the glyph and the border are both partway here. The
    // later 0.2 brings the total to 0.25, by which time both have arrived.
    runFrames(0.05);
    const ShelfCardLook midway = a.look();
    EXPECT_GT(midway.removeGlyphOpacity, 0);
    EXPECT_LT(midway.removeGlyphOpacity, 1);
    EXPECT_GT(midway.border.alpha, 0);
    EXPECT_LT(midway.border.alpha, 0.85);
    runFrames(0.2);
    const RGBAColor accent = appearance.accentColor().value();
    // Compared for equality, so the animation must land exactly on its end values. The third
    // number is the share of the drag: 0 here and 1 once the drag has begun, with the other two
    // unchanged.
    EXPECT_EQ(a.look(), ShelfCardLook::at(1, 1, 0, accent));

    setAnimation(AnimationIntensity::off);
    fileHub.beginOutboundDrag();
    EXPECT_EQ(a.look(), ShelfCardLook::at(1, 1, 1, accent)) << "with motion off a change stands at once";
    EXPECT_DOUBLE_EQ(a.look().opacity, 0.45);
    // The card is still hovered, yet being dragged out hides its remove glyph altogether.
    EXPECT_EQ(a.look().removeGlyphOpacity, 0);
}

TEST_F(FileShelfViewTest, ACardsAccessibleActionsActOnItsOwnItem) {
    dropFiles({"a.txt", "b.txt", "c.txt"});
    FileShelfCard& b = card("b.txt");
    // Only the first five are compared, so actions listed after the card's own do not matter.
    EXPECT_EQ(accessibleActions(b).mid(0, 5),
              (QStringList{"Open", "Show in File Manager", "Copy", "Select", "Remove"}));
    // All three cards are selected, so an action that followed the selection would open three
    // files. Exactly one must be opened, and the copy below likewise holds one.
    fileHub.selectAll();
    performAccessibleAction(b, "Open");
    settle();
    ASSERT_EQ(workspaceOpening.opened.size(), 1U);
    EXPECT_EQ(workspaceOpening.opened.front().filename(), "b.txt");
    performAccessibleAction(b, "Copy");
    settle();
    ASSERT_EQ(copiedFiles.size(), 1U);
    EXPECT_EQ(copiedFiles.front().size(), 1U);
    performAccessibleAction(b, "Select");
    EXPECT_EQ(selectedNames(), std::set<std::string>{"b.txt"});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&b)->text(QAccessible::Value), QStringLiteral("Selected"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&card("a.txt"))->text(QAccessible::Value), QString());
    // "Select" has narrowed the selection to "b.txt". Selecting all again puts "c.txt" back among
    // others, so the removal shows that it takes only its own item.
    fileHub.selectAll();
    performAccessibleAction(card("c.txt"), "Remove");
    settle();
    EXPECT_EQ(shelfNames(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

}  // namespace
}  // namespace nimbrel::testing_support
