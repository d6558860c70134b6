/*
 * Hand-made scroll events go into a ScrollPagerBridge here, and two results are checked: the
 * disposition returned for an event, and the callbacks the bridge made, kept in order as strings.
 * The fixture sets the window, installs the callbacks and starts the bridge before a test sends
 * its first event. Whole swipes run through one table-driven test that also compares the session
 * left at the end. Velocity, the wheel cool-down and stopping have tests of their own, because
 * they need timestamps, a clock moved by hand or calls between the events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/expanded/ScrollPagerBridge.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/CaseName.h"
#include "tests/support/IslandWindow.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using Disposition = ScrollDisposition;
using Bridge = ScrollPagerBridge;

using testing_support::islandWindow;
// Has to differ from islandWindow, or the cases for another window would land on the island after
// all.
constexpr std::uintptr_t otherWindow = 9;
// The island spans x 0...400; an inner scroller lies over x 300...400.
constexpr Point onIsland{100, 20};
// The fixture's isEligible accepts 0 <= x < 300, so 350 and 600 are both refused by the same
// callback; y plays no part in it.
constexpr Point overScroller{350, 20};
constexpr Point offIsland{600, 20};

// With the default time of 0 no time passes between the events of a stream, which is why the table
// expects "end 0" after a paging swipe. Tests that care about velocity pass their own times.
ScrollEvent gesture(ScrollPhase phase, double dx = 0, double dy = 0, double at = 0, Point where = onIsland,
                    std::uintptr_t window = islandWindow) {
    ScrollEvent event;
    event.scrollingDeltaX = dx;
    event.scrollingDeltaY = dy;
    event.hasPreciseScrollingDeltas = true;
    event.phase = phase;
    event.timestamp = at;
    event.location = where;
    event.window = window;
    return event;
}
// Momentum carries its phase in momentumPhase alone. The phase that gesture() wrote is cleared,
// otherwise the event would also read as fingers on the trackpad.
ScrollEvent momentum(ScrollPhase phase, double dx = -2) {
    ScrollEvent event = gesture(phase, dx);
    event.phase = {};
    event.momentumPhase = phase;
    return event;
}
// A wheel notch has neither phase and its deltas are not precise; the began handed to gesture()
// only fills the parameter and is cleared again.
ScrollEvent wheel(double dx, double dy = 0, Point where = onIsland, std::uintptr_t window = islandWindow) {
    ScrollEvent event = gesture(ScrollPhase::began, dx, dy, 0, where, window);
    event.phase = {};
    event.hasPreciseScrollingDeltas = false;
    return event;
}

// A bridge over a 400-point page that writes down every callback it makes.
class ScrollPagerBridgeTest : public ::testing::Test {
protected:
    // Window and callbacks come before start(), so the bridge is complete by the time it takes
    // events.
    ScrollPagerBridgeTest() {
        bridge.setWindow(islandWindow);
        bridge.setCallbacks({
            .isEligible = [](Point p) { return p.x >= 0 && p.x < 300; },
            .pageWidth = [] { return 400.0; },
            .beginSession = [this] { calls.push_back("begin"); },
            .applyTranslation = [this](double total) { calls.push_back("translate " + number(total)); },
            .endSession = [this](double velocity) { calls.push_back("end " + number(velocity)); },
            .cancelSession = [this] { calls.push_back("cancel"); },
            .step = [this](int step) { calls.push_back("step " + std::to_string(step)); },
        });
        bridge.start();
    }
    // %g drops trailing zeros and keeps six significant digits, so 6.0 is written "6" and the
    // last-bit rounding of a blended velocity does not show in the expected strings.
    static std::string number(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    // Declared before the bridge because the bridge is built from it, and members are initialised
    // in order of declaration.
    ManualTimeSource clock;
    Bridge bridge{clock};
    std::vector<std::string> calls;
};

struct Step {
    ScrollEvent event;
    Disposition expected;
};
// The session is compared once, after the last step; the dispositions are compared event by event.
struct StreamCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> calls;
    Bridge::Session session;
};

class ScrollPagerBridgeStreamTest : public ScrollPagerBridgeTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(ScrollPagerBridgeStreamTest, ConsumesWhatItPagesWithAndPassesTheRest) {
    const StreamCase& c = GetParam();
    // EXPECT rather than ASSERT lets the rest of the stream run after a mismatch, and the index
    // tells which step went wrong.
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        EXPECT_EQ(bridge.handle(c.steps[i].event), c.steps[i].expected) << "event " << i;
    }
    // The whole list is compared, so a surplus or misplaced callback fails as well as one that did
    // not come.
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(bridge.session(), c.session);
}

constexpr auto began = ScrollPhase::began;
constexpr auto changed = ScrollPhase::changed;
constexpr auto ended = ScrollPhase::ended;
constexpr auto cancelled = ScrollPhase::cancelled;
constexpr auto passed = Disposition::passed;
constexpr auto consumed = Disposition::consumed;

// In the first case the sums are 3 across and 1 down after one move, still undecided; at 6 and 2
// the swipe is claimed and the first translation is the full 6, so the points gathered while
// deciding are not lost. A swipe judged vertical at 1 and 8 stays so: a later 40 across passes
// too. The off-island stream has no ended event and therefore rests in Passthrough, while the
// inner-scroller stream ends and returns to Idle.
INSTANTIATE_TEST_SUITE_P(
    Streams, ScrollPagerBridgeStreamTest,
    ::testing::Values(
        StreamCase{"SwipeTurnsHorizontalOnceItsSumsDecide",
                   {{gesture(began), passed}, {gesture(changed, 3, 1), passed}, {gesture(changed, 3, 1), consumed}},
                   {"begin", "translate 6"},
                   Bridge::Horizontal{6}},
        StreamCase{"PagingSwipeSwallowsItsMomentumThroughItsEnd",
                   {{gesture(began), passed},
                    {gesture(changed, -8, 0), consumed},
                    {gesture(changed, -4, 0), consumed},
                    {gesture(ended), consumed},
                    {momentum(began), consumed},
                    {momentum(changed), consumed},
                    {momentum(ended), consumed},
                    {momentum(changed), passed}},
                   {"begin", "translate -8", "translate -12", "end 0"},
                   Bridge::Idle{}},
        StreamCase{"CancelledSwipeGoesBackAndSwallowsItsMomentum",
                   {{gesture(began), passed},
                    {gesture(changed, 8, 0), consumed},
                    {gesture(cancelled), consumed},
                    {momentum(changed), consumed}},
                   {"begin", "translate 8", "cancel"},
                   Bridge::MomentumSwallow{}},
        StreamCase{"SwipeOverAnInnerScrollerPassesAll",
                   {{gesture(began, 0, 0, 0, overScroller), passed},
                    {gesture(changed, 20, 0, 0, overScroller), passed},
                    {gesture(ended, 0, 0, 0, overScroller), passed},
                    {momentum(changed), passed}},
                   {},
                   Bridge::Idle{}},
        StreamCase{"VerticalSwipePassesToItsEnd",
                   {{gesture(began), passed},
                    {gesture(changed, 1, 8), passed},
                    {gesture(changed, 40, 0), passed},
                    {gesture(ended), passed}},
                   {},
                   Bridge::Idle{}},
        StreamCase{"SwipeOffTheIslandOrInAnotherWindowPasses",
                   {{gesture(began, 0, 0, 0, offIsland), passed},
                    {gesture(changed, 20, 0, 0, offIsland), passed},
                    {gesture(began, 0, 0, 0, onIsland, otherWindow), passed},
                    {gesture(changed, 20, 0, 0, onIsland, otherWindow), passed}},
                   {},
                   Bridge::Passthrough{}},
        StreamCase{"StationaryAndStrayEventsChangeNothing",
                   {{gesture(changed, 30, 0), passed},
                    {momentum(changed), passed},
                    {gesture(began), passed},
                    {gesture(ScrollPhase::stationary, 30, 0), passed}},
                   {},
                   Bridge::Deciding{0, 0}},
        StreamCase{"MayBeginStartsDecidingToo",
                   {{gesture(ScrollPhase::mayBegin), passed}, {gesture(changed, 2, 0), passed}},
                   {},
                   Bridge::Deciding{2, 0}}),
    testing_support::CaseName());

TEST_F(ScrollPagerBridgeTest, VelocityStartsAsTheMeanUntilHorizontalThenFollowsEachEvent) {
    bridge.handle(gesture(began, 0, 0, 1.00));
    bridge.handle(gesture(changed, 3, 1, 1.01));
    bridge.handle(gesture(changed, 3, 1, 1.02));
    // 6 points over the 0.02 s since the swipe began, on a 400-point page, against the fingers.
    EXPECT_NEAR(bridge.velocity(), -0.75, 1e-12);
    // 4 points in 0.01 s are 400 points a second, one page a second, and the sign turns against
    // the fingers: -1. Blending gives 0.35 × -1 + 0.65 × -0.75 = -0.8375.
    bridge.handle(gesture(changed, 4, 0, 1.03));
    EXPECT_NEAR(bridge.velocity(), 0.35 * -1.0 + 0.65 * -0.75, 1e-12);
    // An event with no time since the last one leaves the velocity alone.
    bridge.handle(gesture(changed, 4, 0, 1.03));
    // The ended event comes 0.01 s later without a delta, yet the velocity handed to endSession is
    // still that of the last move; it is not blended towards zero.
    bridge.handle(gesture(ended, 0, 0, 1.04));
    EXPECT_EQ(calls.back(), "end -0.8375");
    // A new swipe starts from no velocity.
    bridge.handle(gesture(began, 0, 0, 2.0));
    EXPECT_EQ(bridge.velocity(), 0);
}

// The first notch steps at 0 ms and the next step comes at 280 ms. The notches swallowed at 100
// and 279 ms do not restart the cool-down, or the one at 280 would be swallowed too. A negative
// delta steps forward, a positive one back.
TEST_F(ScrollPagerBridgeTest, WheelStepsOnePageAtMostOncePerCooldown) {
    EXPECT_EQ(bridge.handle(wheel(-3, 1)), consumed);
    clock.advance(Duration::milliseconds(100));
    EXPECT_EQ(bridge.handle(wheel(-3, 1)), consumed) << "inside the cool-down: consumed without a step";
    clock.advance(Duration::milliseconds(179));
    EXPECT_EQ(bridge.handle(wheel(-3, 1)), consumed);
    clock.advance(Duration::milliseconds(1));
    EXPECT_EQ(bridge.handle(wheel(3, 0)), consumed);
    EXPECT_EQ(calls, (std::vector<std::string>{"step 1", "step -1"}));
}

TEST_F(ScrollPagerBridgeTest, WheelEventsThatDoNotStepPass) {
    // None of these steps, so no cool-down starts and each event passes for its own reason, not
    // because of the one before it.
    const ScrollEvent passing[] = {
        wheel(-2),                   // the threshold is strict
        wheel(3, 2.5),               // 3 is not more than 1.2 × 2.5
        wheel(0, -40),               // vertical
        wheel(-3, 0, overScroller),  // the scroller keeps it
        wheel(-3, 0, offIsland),     // not on the island
        wheel(-3, 0, onIsland, otherWindow),
    };
    for (const ScrollEvent& event : passing)
        EXPECT_EQ(bridge.handle(event), passed) << event.scrollingDeltaX;
    EXPECT_TRUE(calls.empty());
    bridge.setWindow(0);
    EXPECT_EQ(bridge.handle(wheel(-3)), passed) << "without a window nothing is eligible";
}

TEST_F(ScrollPagerBridgeTest, StoppedBridgePassesEverythingAndForgetsItsSwipe) {
    bridge.handle(gesture(began));
    bridge.handle(gesture(changed, -8, 0));
    // Stopping in the middle of a swipe drops the session silently: the list checked below holds
    // neither "end" nor "cancel".
    bridge.stop();
    EXPECT_EQ(bridge.session(), Bridge::Session(Bridge::Idle{}));
    EXPECT_EQ(bridge.handle(gesture(changed, -8, 0)), passed);
    EXPECT_EQ(bridge.handle(wheel(-3)), passed);
    // A began that arrives while stopped must not open a session, or the swipe would come to life
    // half way after the next start().
    EXPECT_EQ(bridge.handle(gesture(began)), passed);
    EXPECT_EQ(bridge.session(), Bridge::Session(Bridge::Idle{}));
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "translate -8"}));
    bridge.start();
    EXPECT_EQ(bridge.handle(wheel(-3)), consumed);
}

}  // namespace
}  // namespace nimbrel
