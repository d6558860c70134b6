/*
 * Drives the pager's controller without a view: selections, drags, swipes and wheel steps go in,
 * and the callbacks and view hooks write what comes out into lists. Two values matter throughout,
 * the position the pager is heading for and the rendered position drawn at this moment, which
 * differ while a settle runs. Time moves only when a test advances a clock, so a slide can be
 * stopped halfway and examined. Tests usually call show first, which leaves a measured pager at
 * rest with its report lists emptied.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/design/MotionTokens.h"
#include "app/expanded/HUDPagerController.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/IslandWindow.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// At this width a drag of 40 points is a tenth of a page, which the expected positions below build
// on.
constexpr double pageWidth = 400;
using testing_support::islandWindow;
// The natural heights the view would measure for each page.
const std::map<HUDPage, double> naturalHeights{
    {HUDPage::now, 120}, {HUDPage::today, 200}, {HUDPage::system, 260}, {HUDPage::shelf, 160}};

struct HeightReport {
    double height;
    // True when the report came with the page settle animation; any other animation counts as not
    // animated.
    bool animated;
    bool operator==(const HeightReport&) const = default;
};

// A pager over the four pages, 400 points wide, each at least 100 points tall, whose reports are kept.
class HUDPagerControllerTest : public ::testing::Test {
protected:
    void useMotion(AnimationIntensity intensity) {
        AppearanceSettings settings;
        settings.animationIntensity = intensity;
        appearance.applySettings(settings);
    }
    // Builds a complete set of inputs with the same callbacks each time, so two sets differ just
    // in their selection. The callbacks write into the fixture's lists.
    HUDPagerInputs inputs(HUDPage selection) {
        HUDPagerInputs given;
        given.selection = selection;
        given.pageWidth = pageWidth;
        given.minimumHeight = [](HUDPage) { return 100.0; };
        given.isPointInsideIsland = [](Point point) { return point.x >= 0 && point.x < pageWidth; };
        given.onSelect = [this](HUDPage page) { selected.push_back(page); };
        given.onPositionChange = [this](double position) { positions.push_back(position); };
        given.onInteractionBegan = [this] { ++interactions; };
        given.onHeightChange = [this](double height, const MotionAnimation& animation) {
            heights.push_back({height, animation == MotionTokens::pageSettle});
        };
        return given;
    }
    // Shows a pager on `selection` with every page measured, and forgets the reports of its appearance.
    HUDPagerController& show(HUDPage selection) {
        pager = std::make_unique<HUDPagerController>(appearance, frames, continuous, inputs(selection));
        // The hook reads the pager member, so it is set once that member holds the new controller.
        pager->setViewHooks({.stripMoved = [this] { drawn.push_back(pager->renderedPosition()); },
                             .heightMoved = {},
                             .pagesChanged = {}});
        // Just the selected page has a height at first, as when a view has not yet built the
        // others; the remaining heights follow in a second step.
        pager->appear({{selection, naturalHeights.at(selection)}});
        pager->pageHeightsMeasured(naturalHeights);
        // A whole second lets the movements of the appearance finish, so that their reports are
        // cleared below and not counted by the test. The count of interactions is not reset here.
        frames.advance(1);
        selected.clear();
        positions.clear();
        heights.clear();
        drawn.clear();
        return *pager;
    }
    void select(HUDPage page) { pager->setInputs(inputs(page)); }
    // Steps the frame clock at 120 Hz until nothing moves.
    void runFrames() {
        // The limit of 1200 frames is ten seconds, so a movement that never ends fails the check
        // below and does not hang the test.
        for (int frame = 0; frame < 1200 && frames.hasMovingValues(); ++frame)
            frames.advance(1.0 / 120);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_FALSE(frames.hasMovingValues());
    }
    ScrollEvent swipe(ScrollPhase phase, double dx, double at) {
        ScrollEvent event;
        event.scrollingDeltaX = dx;
        event.phase = phase;
        event.timestamp = at;
        // The point lies within the 400-point width that isPointInsideIsland accepts, and the
        // window is the one the tests give the bridge.
        event.location = {100, 10};
        event.window = islandWindow;
        return event;
    }
    ScrollEvent wheelStep() {
        ScrollEvent event = swipe(ScrollPhase::began, -3, 0);
        // Without a phase the event is a single step of a wheel and not part of a swipe.
        event.phase = {};
        return event;
    }

    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance{system};
    FrameClock frames;
    ManualTimeSource continuous;
    std::unique_ptr<HUDPagerController> pager;
    std::vector<HUDPage> selected;
    std::vector<double> positions;
    std::vector<HeightReport> heights;
    std::vector<double> drawn;
    int interactions = 0;
};

TEST_F(HUDPagerControllerTest, AppearingShowsTheSelectionAtOnceWithItsHeight) {
    pager = std::make_unique<HUDPagerController>(appearance, frames, continuous, inputs(HUDPage::system));
    pager->appear({{HUDPage::system, 260}});
    EXPECT_EQ(pager->position(), 2);
    EXPECT_EQ(pager->renderedPosition(), 2);
    EXPECT_EQ(pager->liveRange(), (PagerLiveRange{2, 2}));
    EXPECT_EQ(pager->renderedHeight(), 260);
    EXPECT_FALSE(frames.hasMovingValues()) << "no slide";
    // The height is reported with the settle animation even though nothing slides on appearing.
    EXPECT_EQ(heights, (std::vector<HeightReport>{{260, true}}));
    EXPECT_TRUE(pager->bridge().isStarted());
    pager->disappear();
    EXPECT_FALSE(pager->bridge().isStarted());
}

struct SettleCase {
    const char* name;
    AnimationIntensity motion;
    bool slides;
};

// Runs the same selection change at each motion intensity; slides tells which of the two expected
// behaviours applies.
class HUDPagerSettleTest : public HUDPagerControllerTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(HUDPagerSettleTest, NewSelectionSettlesOnItsPage) {
    // Set before the pager is shown, so that the whole settle runs at this intensity.
    useMotion(GetParam().motion);
    show(HUDPage::now);
    select(HUDPage::shelf);
    // The list holds one entry, the target page, and not a value for each frame; the frames show
    // up in drawn.
    EXPECT_EQ(positions, std::vector<double>{3}) << "the target is reported at once";
    EXPECT_EQ(pager->position(), 3);
    EXPECT_EQ(heights.back(), (HeightReport{160, GetParam().slides}));
    if (GetParam().slides) {
        EXPECT_EQ(pager->liveRange(), (PagerLiveRange{0, 3})) << "every page passed builds its content";
        EXPECT_LT(pager->renderedPosition(), 3);
        runFrames();
        EXPECT_GT(drawn.size(), 10u) << "drawn frame by frame";
    } else {
        EXPECT_FALSE(frames.hasMovingValues());
        EXPECT_EQ(drawn, std::vector<double>{3}) << "the strip jumps";
    }
    EXPECT_EQ(drawn.back(), 3);
    // Once the strip has arrived the range shrinks to the page shown, so the pages passed need no
    // content any more.
    EXPECT_EQ(pager->liveRange(), (PagerLiveRange{3, 3}));
    EXPECT_EQ(pager->renderedHeight(), 160);
    EXPECT_TRUE(selected.empty()) << "a selection from outside is not reported back";
    // Settling where it already is only reports the position again.
    drawn.clear();
    pager->settle(3);
    EXPECT_EQ(positions, (std::vector<double>{3, 3}));
    EXPECT_TRUE(drawn.empty());
    EXPECT_FALSE(frames.hasMovingValues());
}

INSTANTIATE_TEST_SUITE_P(Motion, HUDPagerSettleTest,
                         ::testing::Values(SettleCase{"FullMotionSlidesWithTheSpring", AnimationIntensity::standard,
                                                      true},
                                           SettleCase{"ReducedMotionJumps", AnimationIntensity::reduced, false},
                                           SettleCase{"NoMotionJumps", AnimationIntensity::off, false}),
                         testing_support::CaseName());

TEST_F(HUDPagerControllerTest, DragAxisIsDecidedOnceAndOnlyHorizontalDragsPage) {
    show(HUDPage::now);
    pager->dragChanged(6, 5);
    EXPECT_EQ(interactions, 0) << "under the 10-point minimum distance";
    // This travel is about 10.6 points long, past the minimum distance, but neither direction
    // alone reaches 10, so no axis is chosen yet.
    pager->dragChanged(8, 7);
    EXPECT_EQ(interactions, 0) << "a diagonal under 10 points is undecided";
    // Now the drag is decided: 11 points across against 10 down is too small a lead to count as
    // horizontal. The 200 points across that follow cannot change that.
    pager->dragChanged(-11, 10);
    pager->dragChanged(-200, 10);
    EXPECT_EQ(interactions, 0) << "decided vertical for the whole drag";
    // Ending the drag forgets its axis, which lets the next one be decided afresh.
    pager->dragEnded(-100);
    EXPECT_TRUE(positions.empty());

    pager->dragChanged(-30, 2);
    EXPECT_EQ(interactions, 1);
    EXPECT_TRUE(pager->interactionIsActive());
    // 30 points to the left on a 400-point page is 30 / 400 = 0.075 of a page.
    EXPECT_DOUBLE_EQ(pager->position(), 0.075);
    EXPECT_EQ(pager->liveRange(), (PagerLiveRange{0.075, 0.075})) << "the two pages around the position";
    EXPECT_TRUE(pager->shouldRender(1));
    EXPECT_FALSE(pager->shouldRender(2));
    EXPECT_EQ(positions, std::vector<double>{0.075});
    // The height is blended between the two pages by position: 120 for Now plus 0.075 of the 80
    // points that Today is taller, which gives 126.
    EXPECT_DOUBLE_EQ(heights.back().height, 120 + 0.075 * 80);
    EXPECT_FALSE(heights.back().animated);
}

TEST_F(HUDPagerControllerTest, DragPastTheLastPageRubberBandsOnlyAtFullMotion) {
    show(HUDPage::shelf);
    pager->dragChanged(-200, 0);
    // Half a page of travel past the end moves the strip by about 0.28 of a page, and ten pages of
    // travel come close to 0.3 without passing it.
    EXPECT_NEAR(pager->position(), 3.2793, 1e-4);
    pager->dragChanged(-4000, 0);
    EXPECT_LE(pager->position(), 3.3);
    EXPECT_GT(pager->position(), 3.29);
    pager->dragEnded(0);
    runFrames();
    EXPECT_EQ(pager->renderedPosition(), 3);

    useMotion(AnimationIntensity::reduced);
    // Without the rubber band the position is held between the first and last page: ten pages past
    // the end stays at 3, and ten pages the other way stops at 0.
    pager->dragChanged(-4000, 0);
    EXPECT_EQ(pager->position(), 3);
    pager->dragChanged(4000, 0);
    EXPECT_EQ(pager->position(), 0);
}

TEST_F(HUDPagerControllerTest, ReleaseSettlesWhereItsVelocityPoints) {
    struct Case {
        double predictedTravel;
        double page;
        std::vector<HUDPage> selected;
    };
    // Released at 1.2: 60 points of predicted travel to the left on a 400-point page is 0.6 pages a second.
    const Case cases[] = {{-60, 2, {HUDPage::system}}, {0, 1, {}}, {60, 1, {}}, {-20, 1, {}}};
    for (const Case& c : cases) {
        show(HUDPage::today);
        pager->dragChanged(-80, 0);
        ASSERT_DOUBLE_EQ(pager->position(), 1.2);
        pager->dragEnded(c.predictedTravel);
        EXPECT_EQ(pager->position(), c.page) << c.predictedTravel;
        EXPECT_EQ(selected, c.selected) << c.predictedTravel;
        EXPECT_FALSE(pager->interactionIsActive());
        runFrames();
        EXPECT_EQ(pager->liveRange(), (PagerLiveRange{c.page, c.page}));
    }
}

TEST_F(HUDPagerControllerTest, InteractionPicksTheStripUpWhereItIsDrawnMidSettle) {
    show(HUDPage::now);
    select(HUDPage::system);
    // Six frames are a twentieth of a second, which leaves the strip somewhere between Now and
    // System.
    for (int frame = 0; frame < 6; ++frame)
        frames.advance(1.0 / 120);
    const double drawnNow = pager->renderedPosition();
    ASSERT_GT(drawnNow, 0.1);
    ASSERT_LT(drawnNow, 1.9);
    // Starting from the target instead would make the strip jump to System under the finger.
    EXPECT_EQ(pager->beginInteractive(), drawnNow);
    EXPECT_EQ(pager->position(), drawnNow);
    runFrames();
    EXPECT_EQ(pager->renderedPosition(), drawnNow) << "the spring stopped where it was";
    EXPECT_EQ(pager->liveRange(), (PagerLiveRange{0, 2})) << "an overtaken settle never collapses the live range";
    pager->moveInteractively(drawnNow + 0.1);
    EXPECT_DOUBLE_EQ(pager->renderedPosition(), drawnNow + 0.1);
    // The first move of the hand narrows the range to the pages around the new position.
    EXPECT_EQ(pager->liveRange(), (PagerLiveRange{drawnNow + 0.1, drawnNow + 0.1}));
}

TEST_F(HUDPagerControllerTest, CancelledSwipeReturnsToThePageItStartedOn) {
    show(HUDPage::today);
    pager->bridge().setWindow(islandWindow);
    pager->bridge().handle(swipe(ScrollPhase::began, 0, 0));
    EXPECT_EQ(pager->bridge().handle(swipe(ScrollPhase::changed, -40, 0.01)), ScrollDisposition::consumed);
    EXPECT_EQ(pager->bridge().handle(swipe(ScrollPhase::changed, -120, 0.02)), ScrollDisposition::consumed);
    // The two swipe steps add up to 160 points, 0.4 of a page past Today.
    EXPECT_DOUBLE_EQ(pager->position(), 1.4);
    EXPECT_EQ(interactions, 1);
    pager->bridge().handle(swipe(ScrollPhase::cancelled, 0, 0.03));
    // A cancelled swipe goes back to its starting page whatever the distance covered.
    EXPECT_EQ(pager->position(), 1);
    EXPECT_TRUE(selected.empty());
}

TEST_F(HUDPagerControllerTest, QuickWheelStepsCountFromThePageBeingSettledTo) {
    show(HUDPage::now);
    pager->bridge().setWindow(islandWindow);
    pager->bridge().handle(wheelStep());
    frames.advance(1.0 / 120);
    // The two clocks are separate: 300 milliseconds pass for the pager's time source while the
    // slide has been given a single frame.
    continuous.advance(Duration::milliseconds(300));
    ASSERT_LT(pager->renderedPosition(), 0.5) << "the first slide is still under way";
    pager->bridge().handle(wheelStep());
    // The second step counts from Today, the target of the first. Counted from the drawn position,
    // still near Now, it would end on Today again.
    EXPECT_EQ(pager->position(), 2);
    EXPECT_EQ(selected, (std::vector<HUDPage>{HUDPage::today, HUDPage::system}));
    runFrames();
    EXPECT_EQ(pager->renderedPosition(), 2);
    EXPECT_EQ(pager->liveRange(), (PagerLiveRange{2, 2}));
}

TEST_F(HUDPagerControllerTest, GrowingPageAnimatesItsHeightAtRestAndFollowsAtOnceDuringADrag) {
    show(HUDPage::now);
    pager->pageHeightsMeasured({{HUDPage::now, 120}});
    EXPECT_TRUE(heights.empty()) << "a measurement that changes nothing is dropped";
    // A measurement may name some of the pages; the others keep their heights, which the blend
    // with Today's 200 below relies on.
    pager->pageHeightsMeasured({{HUDPage::now, 300}});
    EXPECT_EQ(heights, (std::vector<HeightReport>{{300, true}}));
    EXPECT_LT(pager->renderedHeight(), 300);
    runFrames();
    EXPECT_EQ(pager->renderedHeight(), 300);

    pager->dragChanged(-40, 0);
    heights.clear();
    pager->pageHeightsMeasured({{HUDPage::now, 340}});
    // The drag has moved a tenth of a page, so the height is nine tenths of Now and one tenth of
    // Today: 306 + 20 = 326.
    EXPECT_DOUBLE_EQ(heights.back().height, 0.9 * 340 + 0.1 * 200);
    EXPECT_FALSE(heights.back().animated);
    EXPECT_DOUBLE_EQ(pager->renderedHeight(), heights.back().height);
    // A page measured lower than its minimum takes the minimum.
    pager->pageHeightsMeasured({{HUDPage::now, 50}});
    // The measured 50 counts as the minimum of 100, giving 90 + 20 = 110.
    EXPECT_DOUBLE_EQ(pager->displayHeight(), 0.9 * 100 + 0.1 * 200);
}

TEST_F(HUDPagerControllerTest, InputsAreMadeSafe) {
    HUDPagerInputs given = inputs(HUDPage::system);
    given.pages = {HUDPage::now, HUDPage::today};
    pager = std::make_unique<HUDPagerController>(appearance, frames, continuous, given);
    pager->appear({});
    EXPECT_EQ(pager->position(), 0) << "a selection missing from the pages counts as the first";
    // Page numbers outside the list are held to its ends: −5 becomes 0 and 9 becomes 1. The first
    // commit is reported although the position was already 0.
    pager->commit(-5);
    pager->commit(9);
    EXPECT_EQ(pager->position(), 1);
    EXPECT_EQ(selected, (std::vector<HUDPage>{HUDPage::now, HUDPage::today}));

    given.pages = {HUDPage::today};
    // A width of 0 cannot serve as a divisor, so the drag below must leave the position at 0 and
    // not turn it into a non-finite number.
    given.pageWidth = 0;
    pager->setInputs(given);
    pager->settle(3);
    EXPECT_EQ(pager->position(), 0) << "one page stays at 0";
    pager->dragChanged(-30, 0);
    pager->dragEnded(-5000);
    EXPECT_EQ(pager->position(), 0) << "no page width gives no velocity";
}

}  // namespace
}  // namespace nimbrel
