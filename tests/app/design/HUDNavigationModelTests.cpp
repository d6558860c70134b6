/*
 * Exercises the navigation state of the HUD: the selected page, live activity and shelf section,
 * the page remembered across a drag, and the areas where horizontal scrolling is excluded. The
 * fixture counts notifications, so the tests can tell a real change from a repeated selection. The
 * last test checks that the model is tied to the thread that created it.
 */
#include "app/design/HUDNavigationModel.h"

#include <thread>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Member order matters: the model and counters are built before the subscriptions whose callbacks
// use them, and destroyed after them.
struct NavigationFixture : ::testing::Test {
    HUDNavigationModel model;
    int pageChanges = 0;
    int chipChanges = 0;
    Subscription pageObservation = model.selectedPage().addObserver([this](HUDPage) { ++pageChanges; });
    Subscription chipObservation = model.selectedLiveActivity().addObserver([this](const auto&) { ++chipChanges; });

    // Sets a starting page and clears the count, so that what follows is measured from zero.
    void showPage(HUDPage page) {
        model.selectPage(page);
        pageChanges = 0;
    }
};

TEST_F(NavigationFixture, MovingClampsToTheFirstAndLastPage) {
    struct Case {
        HUDPage from;
        int step;
        HUDPage to;
    };
    // Today, system and shelf are neighbours in that order, so two steps from today reach shelf. A
    // step of 10 from now stops at the last page instead of wrapping round.
    const Case cases[] = {
        {HUDPage::shelf, 1, HUDPage::shelf}, {HUDPage::now, -1, HUDPage::now},    {HUDPage::today, 2, HUDPage::shelf},
        {HUDPage::now, 10, HUDPage::shelf},  {HUDPage::shelf, -10, HUDPage::now}, {HUDPage::system, -1, HUDPage::today},
    };
    for (const Case& c : cases) {
        showPage(c.from);
        model.move(c.step);
        EXPECT_EQ(model.selectedPage().value(), c.to) << rawValue(c.from) << " by " << c.step;
        // A move that is clamped back to the page it started from must not notify.
        EXPECT_EQ(pageChanges, c.from == c.to ? 0 : 1);
    }
}

TEST_F(NavigationFixture, SelectingALiveActivityShowsNowAndHighlightsOnce) {
    showPage(HUDPage::system);
    model.selectLiveActivity(LiveActivityKind::timer);
    EXPECT_EQ(model.selectedPage().value(), HUDPage::now);
    EXPECT_EQ(model.selectedLiveActivity().value(), LiveActivityKind::timer);
    EXPECT_EQ(pageChanges, 1);
    EXPECT_EQ(chipChanges, 1);
    // Repeating the selection changes neither value, so both counts stay at 1.
    model.selectLiveActivity(LiveActivityKind::timer);
    EXPECT_EQ(pageChanges, 1);
    EXPECT_EQ(chipChanges, 1);
}

TEST_F(NavigationFixture, SelectingTheShelfSectionNotifiesOnlyAChange) {
    int sectionChanges = 0;
    const Subscription observation = model.selectedShelfSection().addObserver([&](ShelfSection) { ++sectionChanges; });
    // Files is already the selected section, and adding an observer does not call it, so the count
    // is still zero.
    model.selectShelfSection(ShelfSection::files);
    EXPECT_EQ(sectionChanges, 0);
    model.selectShelfSection(ShelfSection::clipboard);
    EXPECT_EQ(model.selectedShelfSection().value(), ShelfSection::clipboard);
    EXPECT_EQ(sectionChanges, 1);
}

TEST_F(NavigationFixture, RestoringTheDragSessionPageAlwaysForgetsIt) {
    showPage(HUDPage::today);
    model.restoreDragSessionPage();
    EXPECT_EQ(model.selectedPage().value(), HUDPage::today);

    // The remembered page is the one already shown: nothing moves, yet the memory must still be
    // cleared.
    model.pageBeforeDragSession = HUDPage::today;
    model.restoreDragSessionPage();
    EXPECT_EQ(pageChanges, 0);
    EXPECT_FALSE(model.pageBeforeDragSession);

    model.pageBeforeDragSession = HUDPage::system;
    // Selecting another page leaves the remembered one in place, as a drag that opens the shelf
    // needs.
    showPage(HUDPage::shelf);
    model.restoreDragSessionPage();
    EXPECT_EQ(model.selectedPage().value(), HUDPage::system);
    EXPECT_FALSE(model.pageBeforeDragSession);
}

TEST_F(NavigationFixture, ScrollExclusionsIncludeTheirMinimumEdgesOnly) {
    EXPECT_FALSE(model.pointIsOverHorizontalScroller({0, 0}));
    // The area covers x from 10 up to but not including 110, and y from 20 up to but not including
    // 60.
    model.setHorizontalScrollExclusion("shelf.files", Rect{10, 20, 100, 40});
    EXPECT_TRUE(model.pointIsOverHorizontalScroller({10, 20}));
    EXPECT_TRUE(model.pointIsOverHorizontalScroller({109.9, 59.9}));
    EXPECT_FALSE(model.pointIsOverHorizontalScroller({110, 30}));
    EXPECT_FALSE(model.pointIsOverHorizontalScroller({50, 60}));

    // Clearing a name that was never set is harmless. Setting a known name again replaces its
    // area, so the old corner at 10, 20 no longer matches.
    model.setHorizontalScrollExclusion("shelf.clipboard", std::nullopt);
    EXPECT_EQ(model.horizontalScrollExclusions().size(), 1u);
    model.setHorizontalScrollExclusion("shelf.files", Rect{0, 0, 5, 5});
    EXPECT_FALSE(model.pointIsOverHorizontalScroller({10, 20}));
    model.setHorizontalScrollExclusion("shelf.files", std::nullopt);
    EXPECT_TRUE(model.horizontalScrollExclusions().empty());
}

TEST(HUDNavigationModelDeathTest, UseOnAnotherThreadEndsTheProgram) {
#ifdef NDEBUG
    GTEST_SKIP() << "the thread check exists in debug builds only";
#else
    // This style runs the test again in a fresh process instead of continuing in a plain fork,
    // which is unreliable once threads are involved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HUDNavigationModel model;
    EXPECT_DEATH(std::thread([&] { model.selectPage(HUDPage::today); }).join(),
                 "HUDNavigationModel was used on a thread other than the one that created it");
#endif
}

}  // namespace
}  // namespace nimbrel
