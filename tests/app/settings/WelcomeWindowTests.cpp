/*
 * Checks the welcome window from its pure calculations up to the live widget. Parameterised cases
 * pin the size and place the layout policy computes, and plain tests pin the arrival poses and the
 * lines naming the ways to the island; these need no window. The fixture tests go through the
 * controller, which shows the window with two callbacks, and read the shared list of calls to see
 * which ran and in what order. Where a result depends on activation, layout or running motion,
 * they spin the event loop until a condition holds.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/settings/WelcomeArrival.h"
#include "app/settings/WelcomePrimaryButton.h"
#include "app/settings/WelcomeView.h"
#include "app/settings/WelcomeWaysPresentation.h"
#include "app/settings/WelcomeWindow.h"
#include "app/settings/WelcomeWindowController.h"
#include "app/settings/WelcomeWindowLayoutPolicy.h"
#include "core/display/HUDDesignSizes.h"
#include "core/display/WindowFrameCalculator.h"
#include "tests/app/settings/SettingsPaneFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using testing_support::processEventsUntil;

// An empty room stands for having no screen to measure. The minimum is derived from the content
// size and not from the room, so a row must keep the two consistent.
struct ContentSizeCase {
    const char* name;
    std::optional<Size> room;
    Size content;
    Size minimum;
};

class WelcomeContentSizeTest : public ::testing::TestWithParam<ContentSizeCase> {};

TEST_P(WelcomeContentSizeTest, fitsTheRoomWithAMargin) {
    const Size content = WelcomeWindowLayoutPolicy::contentSize(GetParam().room);
    EXPECT_EQ(content, GetParam().content);
    // Passing in the size just computed keeps the minimum from exceeding it. For the small room
    // the content is 468 by 368, so the width keeps its usual minimum of 380 while the height's
    // minimum drops to 368.
    EXPECT_EQ(WelcomeWindowLayoutPolicy::minimumContentSize(content), GetParam().minimum);
}

constexpr double infinity = std::numeric_limits<double>::infinity();
// A usable room loses 32 on each side and is capped at 560 by 620: 500 by 400 becomes 468 by 368.
// For 20 by 20 the subtraction gives -12, which is held at 1. One zero, negative or infinite side
// makes the whole room count as unknown, so the full size comes back even if the other side is
// usable.
INSTANTIATE_TEST_SUITE_P(Screens, WelcomeContentSizeTest,
                         ::testing::Values(ContentSizeCase{"noScreen", std::nullopt, {560, 620}, {380, 380}},
                                           ContentSizeCase{"large", Size{1440, 900}, {560, 620}, {380, 380}},
                                           ContentSizeCase{"small", Size{500, 400}, {468, 368}, {380, 368}},
                                           ContentSizeCase{"tiny", Size{20, 20}, {1, 1}, {1, 1}},
                                           ContentSizeCase{"zeroSide", Size{0, 900}, {560, 620}, {380, 380}},
                                           ContentSizeCase{"negativeSide", Size{1440, -5}, {560, 620}, {380, 380}},
                                           ContentSizeCase{
                                               "infiniteSide", Size{infinity, 900}, {560, 620}, {380, 380}}),
                         testing_support::CaseName());

struct PlacementCase {
    const char* name;
    // The screen and its part that the desktop's panels leave, in global points (y up).
    Rect frame;
    Rect visible;
    // With y up, the rectangle's y is the window's bottom edge. In the small row the top edge is
    // therefore 16 + 513 = 529, which leaves 71 points for the island.
    Rect placed;
};

class WelcomePlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// The island stands at the top centre over every window: the welcome window stands below the largest shape
// the island takes without being opened (peeking at the largest size), on the screen's visible part.
TEST_P(WelcomePlacementTest, standsBelowTheIslandOnTheVisiblePartOfTheScreen) {
    const PlacementCase& row = GetParam();
    DisplaySnapshot display;
    display.frame = row.frame;
    display.visibleFrame = row.visible;
    const Rect placed = WelcomeWindowLayoutPolicy::frame(display);
    EXPECT_EQ(placed, row.placed);
    const HUDFrames island =
        WindowFrameCalculator::frames(display, HUDDesignSizes::island(HUDDesignSizes::maxSizeScale));
    // The window's top edge may touch but not pass the island's lowest edge. The union takes in
    // both island shapes, so whichever hangs lower sets the limit.
    EXPECT_LE(placed.maxY(), island.peek.unionWith(island.compact).minY()) << "the island covers its top";
    // A union equals one of its parts only when that part contains the other, so this is a
    // containment check on all four sides at once.
    EXPECT_EQ(placed.unionWith(row.visible), row.visible) << "off the visible part of the screen";
}

// The window may use the band from 16 above the visible bottom to 71 below the visible top. On the
// large screen that is 16 to 1009, so 620 points are centred from 202.5, which the row gives as
// 202. Beside the other screen the band is 56 to 697, which gives 66, and x is 1920 + (1366 - 560)
// / 2 = 2323. The two small rows are too low for 620, so the height shrinks to fill the band.
INSTANTIATE_TEST_SUITE_P(
    Screens, WelcomePlacementTest,
    ::testing::Values(PlacementCase{"small", {0, 0, 1024, 600}, {0, 0, 1024, 600}, {232, 16, 560, 513}},
                      // A panel along the top edge: the island hangs below it.
                      PlacementCase{"smallBelowAPanel", {0, 0, 1024, 600}, {0, 0, 1024, 572}, {232, 16, 560, 485}},
                      // The ideal size, centred below the island.
                      PlacementCase{"large", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {680, 202, 560, 620}},
                      // Right of a screen at the origin, with a panel along its bottom edge.
                      PlacementCase{
                          "besideAnother", {1920, 0, 1366, 768}, {1920, 40, 1366, 728}, {2323, 66, 560, 620}}),
    testing_support::CaseName());

// The pose is computed from the part, the seconds since the start and the motion level alone, so
// any moment can be checked without a clock or a window.
TEST(WelcomeArrivalTests, partsArriveAfterTheirDelaysAtFullMotionAndStandInPlaceOtherwise) {
    using enum WelcomeArrival::Part;
    using enum ResolvedMotionBehavior;
    // A default pose means the part is in place. Reduced motion and no motion must return exactly
    // this, even at time 0.
    const WelcomeArrival::Pose atRest;
    EXPECT_EQ(WelcomeArrival::pose(icon, 0, full), (WelcomeArrival::Pose{0, 14, 0.82}));
    // At 1.1 s the button still holds its starting pose: hidden, 8 lower and at 0.94 of its size.
    EXPECT_EQ(WelcomeArrival::pose(button, 1.1, full), (WelcomeArrival::Pose{0, 8, 0.94}));
    EXPECT_GT(WelcomeArrival::pose(title, 0.6, full).opacity, 0);
    EXPECT_EQ(WelcomeArrival::pose(privacy, 0.6, full).opacity, 0) << "its delay is 1.06 s";
    for (const auto part : {icon, title, tagline, firstHint, secondHint, thirdHint, privacy, button}) {
        // Full motion is compared with tolerances, as its curve need only come close to the
        // resting pose by this time.
        const auto settled = WelcomeArrival::pose(part, WelcomeArrival::settledAfter, full);
        EXPECT_NEAR(settled.opacity, 1, 1e-3);
        EXPECT_NEAR(settled.offsetY, 0, 1e-2);
        EXPECT_NEAR(settled.scale, 1, 1e-3);
        EXPECT_EQ(WelcomeArrival::pose(part, 0, reduced), atRest);
        EXPECT_EQ(WelcomeArrival::pose(part, 0, off), atRest);
    }
    // The overture widens from 74 to 178 at full motion. At the reduced level it has its final
    // width from the start.
    EXPECT_EQ(WelcomeArrival::overtureWidth(0, full), 74);
    EXPECT_NEAR(WelcomeArrival::overtureWidth(WelcomeArrival::settledAfter, full), 178, 0.1);
    EXPECT_EQ(WelcomeArrival::overtureWidth(0, reduced), 178);
    EXPECT_EQ(WelcomeArrival::overtureRowOpacity(0.42, full), 0);
    EXPECT_EQ(WelcomeArrival::overtureRowOpacity(0.82, full), 1);
    EXPECT_EQ(WelcomeArrival::overtureRowOpacity(0, off), 1);
}

// Beside a click on the island, the welcome window names the hot key as the tray menu and the settings
// do, while the desktop gave it to the program and its key has a name, and the tray icon while there is
// a tray.
TEST(WelcomeWaysPresentation, NamesTheRegisteredHotKeyAndTheTrayIconWhereEachIsThere) {
    // The text keeps its %@ placeholder and the second field carries what belongs there, so the
    // two are compared separately.
    const WelcomeWayLine hotkey{"Press %@ to open or close the island from any app.", "Ctrl+Super+Space"};
    const WelcomeWayLine tray{"%@'s icon in the tray: click it for the island, right-click it for the menu.",
                              "Nimbrel"};
    // A registered combination whose key has no name is treated like no hot key at all, since the
    // line would have nothing to show.
    const HotKeyCombination unnamedKey{122, 0x800};
    // The order is part of the result: the hot key's line comes before the tray's.
    EXPECT_EQ(WelcomeWaysPresentation::lines({HotKeyCombination::defaultToggleIsland(), true}),
              (std::vector<WelcomeWayLine>{hotkey, tray}));
    EXPECT_EQ(WelcomeWaysPresentation::lines({HotKeyCombination::defaultToggleIsland(), false}),
              std::vector<WelcomeWayLine>{hotkey});
    EXPECT_EQ(WelcomeWaysPresentation::lines({std::nullopt, true}), std::vector<WelcomeWayLine>{tray});
    EXPECT_EQ(WelcomeWaysPresentation::lines({unnamedKey, true}), std::vector<WelcomeWayLine>{tray});
    EXPECT_TRUE(WelcomeWaysPresentation::lines({std::nullopt, false}).empty());
}

class WelcomeWindowTest : public ::testing::Test {
protected:
    // The callback holds a pointer to the fixture, so it may run only while the test object lives.
    std::function<void()> recording(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }
    bool visible() const { return welcome.window() && welcome.window()->isVisible(); }

    // Declared before the controller, which is built from its appearance. Members are destroyed in
    // reverse order, so the appearance also outlives the controller.
    SettingsPaneFixture fixture;
    WelcomeWindowController welcome{fixture.appearance};
    std::vector<std::string> calls;
};

TEST_F(WelcomeWindowTest, getStartedClosesTheWindowThenReportsTheDismissalThenGetStartedOnce) {
    welcome.show(recording("getStarted"), recording("dismissed"));
    ASSERT_TRUE(visible());
    EXPECT_EQ(welcome.window()->windowTitle(), "Welcome to Nimbrel");
    EXPECT_EQ(welcome.window()->size(), QSize(560, 620)) << "the offscreen screen is larger";
    EXPECT_EQ(welcome.window()->minimumSize(), QSize(380, 380));
    // The click runs its handlers before it returns, so the results can be checked without
    // spinning the event loop.
    welcome.window()->view().getStartedButton().click();
    EXPECT_FALSE(visible());
    EXPECT_EQ(calls, (std::vector<std::string>{"dismissed", "getStarted"}));
    welcome.window()->close();
    EXPECT_EQ(calls.size(), 2U) << "each callback runs at most once per show";
}

TEST_F(WelcomeWindowTest, closingByEscapeOrTheCloseButtonReportsOnlyTheDismissal) {
    welcome.show(recording("getStarted"), recording("dismissed"));
    // Activation arrives through the event loop, so the test waits for it before sending a key.
    ASSERT_TRUE(processEventsUntil([&] { return welcome.window()->isActiveWindow(); }));
    QTest::keyClick(welcome.window(), Qt::Key_Escape);
    EXPECT_FALSE(visible());
    EXPECT_EQ(calls, std::vector<std::string>{"dismissed"});

    WelcomeWindow* const first = welcome.window();
    // A second show reuses the window but replaces both callbacks. With no dismissal callback this
    // time, Return adds only the new name to the list.
    welcome.show(recording("second getStarted"), nullptr);
    EXPECT_EQ(welcome.window(), first);
    ASSERT_TRUE(processEventsUntil([&] { return welcome.window()->isActiveWindow(); }));
    QTest::keyClick(welcome.window(), Qt::Key_Return);
    EXPECT_EQ(calls, (std::vector<std::string>{"dismissed", "second getStarted"}));
}

TEST_F(WelcomeWindowTest, withoutFullMotionEveryPartIsInPlaceAsSoonAsTheViewShows) {
    AccessibilityDisplayOptions options = fixture.system.options;
    options.reduceMotion = true;
    fixture.system.changeOptions(options);
    // Guards the premise: at full motion the pose below would be the starting one.
    ASSERT_NE(fixture.appearance.motionBehavior(), ResolvedMotionBehavior::full);
    welcome.show(nullptr, nullptr);
    // Read straight after showing, with no events processed, so a part that had to move into place
    // would be caught.
    EXPECT_EQ(welcome.window()->view().pose(WelcomeArrival::Part::button), WelcomeArrival::Pose{});
}

// With the program's icon and both lines of the ways to the island, the window at its size shows every
// part whole: nothing is left to scroll to.
TEST_F(WelcomeWindowTest, withTheWaysToTheIslandEveryPartShowsWithoutScrolling) {
    QPixmap icon(112, 112);
    icon.fill(Qt::darkBlue);
    QApplication::setWindowIcon(QIcon(icon));
    // The ways are handed over at construction, so this test needs a controller of its own beside
    // the fixture's.
    WelcomeWindowController withWays(
        fixture.appearance,
        {QStringLiteral("Press Ctrl+Super+Space to open or close the island from any app."),
         QStringLiteral("Nimbrel's icon in the tray: click it for the island, right-click it for the menu.")});
    withWays.show(nullptr, nullptr);
    // The icon belongs to the whole application and would otherwise carry over into later tests.
    QApplication::setWindowIcon(QIcon());
    ASSERT_EQ(withWays.window()->size(), QSize(560, 620));
    const auto* const scroll = withWays.window()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Before the layout has run, a scroll range of 0 would prove nothing, so the content must have
    // a height first.
    EXPECT_TRUE(processEventsUntil([&] { return scroll->widget()->height() > 0; }));
    // A maximum of 0 means the content is no taller than the area that shows it.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    withWays.window()->close();
}

TEST_F(WelcomeWindowTest, atFullMotionThePartsStartHiddenAndArrive) {
    ASSERT_EQ(fixture.appearance.motionBehavior(), ResolvedMotionBehavior::full);
    welcome.show(nullptr, nullptr);
    const WelcomeView& view = welcome.window()->view();
    // This must come before any event processing, which could let the motion run on.
    EXPECT_LT(view.pose(WelcomeArrival::Part::button).opacity, 1);
    EXPECT_TRUE(processEventsUntil([&] { return view.pose(WelcomeArrival::Part::button).opacity >= 1; }));
}

}  // namespace
}  // namespace nimbrel
