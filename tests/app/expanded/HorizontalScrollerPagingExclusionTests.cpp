/*
 * Checks that a horizontally scrolling strip publishes its frame, in window coordinates, to the
 * navigation model while its content is wider than the strip, and withdraws it otherwise. Each
 * test attaches an exclusion to the strip, changes the widgets or the content width, and reads the
 * model's map back through `published`. Updates are expected at once, without running the event
 * loop.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QWidget>

#include "app/design/HUDNavigationModel.h"
#include "app/expanded/HorizontalScrollerPagingExclusion.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

const std::string stripID = "shelf.files";

// A 300 × 60 strip at (50, 20) on a page that lies at (0, 40) in its window.
class HorizontalScrollerPagingExclusionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }

    HorizontalScrollerPagingExclusionTest() {
        window.resize(400, 300);
        page->setGeometry(0, 40, 400, 200);
        strip->setGeometry(50, 20, 300, 60);
        // Page and strip already exist here, so they become visible together with the window.
        // Children added later need their own `show`.
        window.show();
    }
    std::optional<Rect> published() const {
        const auto& exclusions = navigation.horizontalScrollExclusions();
        const auto found = exclusions.find(stripID);
        // An empty result means the strip has no entry at all, which differs from an entry with an
        // empty frame.
        return found == exclusions.end() ? std::nullopt : std::optional(found->second);
    }

    // Declared before `window` so that it outlives the strip, whose removal takes its entry out of
    // this model.
    HUDNavigationModel navigation;
    QWidget window;
    QWidget* page = new QWidget(&window);
    QWidget* strip = new QWidget(page);
};

TEST_F(HorizontalScrollerPagingExclusionTest, PublishesTheFrameOnlyWhileTheContentOverflowsByMoreThanHalfAPoint) {
    // The strip is 300 wide: 300.4 overflows by 0.4 and stays unpublished, 300.6 overflows by 0.6
    // and is published. Going back to 300 withdraws the entry.
    auto* exclusion = new HorizontalScrollerPagingExclusion(*strip, navigation, stripID, 300.4);
    EXPECT_EQ(published(), std::nullopt);
    exclusion->setContentWidth(300.6);
    // The y of 60 is the strip's 20 plus the page's 40. The width is that of the strip, not of its
    // content, and the top left corner counts as inside.
    EXPECT_EQ(published(), (Rect{50, 60, 300, 60}));
    EXPECT_TRUE(navigation.pointIsOverHorizontalScroller({50, 60}));
    exclusion->setContentWidth(300);
    EXPECT_EQ(published(), std::nullopt);
}

TEST_F(HorizontalScrollerPagingExclusionTest, StripNotLaidOutNeverPublishes) {
    strip->resize(0, 60);
    // Content of 500 would overflow a strip of width 0, but such a strip has no layout yet. The
    // resize below is enough to publish, with no new content width given.
    new HorizontalScrollerPagingExclusion(*strip, navigation, stripID, 500);
    EXPECT_EQ(published(), std::nullopt);
    strip->resize(300, 60);
    EXPECT_EQ(published(), (Rect{50, 60, 300, 60}));
}

TEST_F(HorizontalScrollerPagingExclusionTest, FollowsItsPageAndGoesWhenTheStripDoes) {
    new HorizontalScrollerPagingExclusion(*strip, navigation, stripID, 900);
    // 50 − 400 = −350: the frame is published even though it now lies wholly left of the window.
    page->move(-400, 40);
    EXPECT_EQ(published(), (Rect{-350, 60, 300, 60})) << "a page sliding with the pager moves the frame";
    page->hide();
    EXPECT_EQ(published(), std::nullopt) << "a page leaving the live range takes its exclusion along";
    // Moved while hidden, so the frame published on `show` has to come from the page's current
    // place and not from the last one published.
    page->move(0, 40);
    page->show();
    EXPECT_EQ(published(), (Rect{50, 60, 300, 60}));

    QWidget otherPage(&window);
    otherPage.setGeometry(0, 100, 400, 100);
    otherPage.show();
    // `setParent` hides the strip, hence the `show`. It keeps its place within the parent, so y
    // becomes 100 + 20 = 120, and 130 once the new page moves by 10.
    strip->setParent(&otherPage);
    strip->show();
    EXPECT_EQ(published(), (Rect{50, 120, 300, 60})) << "moved into another page";
    otherPage.move(0, 110);
    EXPECT_EQ(published(), (Rect{50, 130, 300, 60})) << "and follows that one";
    // Deleted while `otherPage` still owns it, which also takes it off that page's list of
    // children. The whole map is then checked, so no entry may linger under another key.
    delete strip;
    EXPECT_EQ(published(), std::nullopt);
    EXPECT_TRUE(navigation.horizontalScrollExclusions().empty());
}

}  // namespace
}  // namespace nimbrel
