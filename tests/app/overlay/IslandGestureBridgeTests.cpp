// Swipes over the island as streams of synthetic scroll events: which events pass, which are swallowed,
// and what the island does when the fingers lift.
#include "app/overlay/IslandGestureBridge.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/IslandWindow.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using Outcome = IslandGestureOutcome;
using Surface = IslandGestureSurface;

using testing_support::islandWindow;
// The fixture's eligibility callback accepts exactly this point, so an event placed elsewhere
// counts as off the island.
const Point onIsland{100, 100};

// Deltas are given as the fingers move: positive y downwards, positive x to the right.
ScrollEvent phased(ScrollPhase phase, double dx = 0, double dy = 0) {
    // The inverted flag is set so that the deltas carry the fingers' own sign. With it cleared,
    // the bridge reads the same delta the other way round. The momentum phase stays empty because
    // these events stand for fingers still on the pad.
    return {.scrollingDeltaX = dx,
            .scrollingDeltaY = dy,
            .hasPreciseScrollingDeltas = true,
            .isDirectionInvertedFromDevice = true,
            .phase = phase,
            .momentumPhase = {},
            .timestamp = 0,
            .location = onIsland,
            .window = islandWindow};
}
ScrollEvent began() {
    return phased(ScrollPhase::began);
}
ScrollEvent moved(double dx, double dy) {
    return phased(ScrollPhase::changed, dx, dy);
}
ScrollEvent ended() {
    return phased(ScrollPhase::ended);
}
// Unlike a lift, a cancel performs no outcome even when the swipe is armed, and momentum arriving
// after it passes.
ScrollEvent cancelled() {
    return phased(ScrollPhase::cancelled);
}
// Coasting after the fingers lift is marked by the momentum phase alone, so the phase is moved
// across and the ordinary one cleared. The copy has to come before the clearing.
ScrollEvent momentum(ScrollPhase phase) {
    ScrollEvent event = phased(phase, 0, 3);
    event.momentumPhase = event.phase;
    event.phase = {};
    return event;
}
// Its 40 points are far beyond the 8 that arm a swipe, so an event like this passes because it has
// no phase, not because it is too small.
ScrollEvent wheel() {
    ScrollEvent event = phased(ScrollPhase::began, 0, 40);
    event.phase = {};
    event.hasPreciseScrollingDeltas = false;
    return event;
}

// Drives a started bridge with hand-made events and collects the outcomes it performs. The
// surface, settings and media flag are plain members that a test may change at any time, even in
// the middle of a swipe.
class IslandGestureBridgeTest : public ::testing::Test {
protected:
    IslandGestureBridgeTest() {
        // The callbacks read the fixture's members when they are called, not when they are set.
        // That lets a test alter a setting between two events and see the bridge act on the new
        // value.
        bridge.setCallbacks({
            .isEligible = [](Point point) { return point == onIsland; },
            .surface = [this] { return surface; },
            .settings = [this] { return settings; },
            .mediaIsVisible = [this] { return mediaIsVisible; },
            .perform = [this](Outcome outcome) { outcomes.push_back(outcome); },
        });
        // Both calls are needed before a swipe can be recognised: with the window set to 0, or
        // after a stop, the bridge lets the whole stream through.
        bridge.setWindow(islandWindow);
        bridge.start();
    }

    // "P" for each event that passed, "S" for each one swallowed.
    std::string play(const std::vector<ScrollEvent>& events) {
        std::string dispositions;
        for (const auto& event : events) {
            // The bridge answers true for an event that should travel on and false for one it has
            // consumed.
            dispositions += bridge.handle(event) ? 'P' : 'S';
        }
        return dispositions;
    }

    IslandGestureBridge bridge;
    Surface surface = Surface::compact;
    GestureSettings settings;
    bool mediaIsVisible = false;
    std::vector<Outcome> outcomes;
};

// One swipe and what should come of it. `dispositions` holds one letter per entry of `events`, so
// adding an event to a case means adding its letter at the same position.
struct StreamCase {
    const char* name;
    Surface surface;
    GestureSettings settings;
    bool mediaIsVisible;
    std::vector<ScrollEvent> events;
    std::string dispositions;
    std::vector<Outcome> outcomes;
};

class IslandGestureStream : public IslandGestureBridgeTest, public ::testing::WithParamInterface<StreamCase> {};

// The state is set before the first event and stays fixed through the stream; a change during a
// swipe has its own test below. Comparing the whole outcome list also catches an outcome performed
// twice.
TEST_P(IslandGestureStream, PassesOrSwallowsEachEventAndActsAtTheEnd) {
    const StreamCase& c = GetParam();
    surface = c.surface;
    settings = c.settings;
    mediaIsVisible = c.mediaIsVisible;
    EXPECT_EQ(play(c.events), c.dispositions);
    EXPECT_EQ(outcomes, c.outcomes);
}

// Default settings must have all three swipes switched on: cases below use them to open, to
// dismiss a peek and to skip a track, and would fail if a default were turned off.
const GestureSettings all;
const GestureSettings noDismiss{.swipeToToggleOpen = true, .swipeToDismissActivity = false, .swipeToSkipMedia = true};
const GestureSettings noSkip{.swipeToToggleOpen = true, .swipeToDismissActivity = true, .swipeToSkipMedia = false};

// Travel adds up from the begin. In the first case it is 4, 7, then 9 points, so the third move is
// the first one swallowed. The diagonal reaches 17 points on both axes without a clear direction
// and is given up, so the straight 30 points after it still pass. Once armed, a swipe keeps its
// direction: the open island collapses although 30 points sideways follow the 10 upwards. Lifting
// an armed swipe also swallows its momentum, until that ends or a new swipe begins.
INSTANTIATE_TEST_SUITE_P(
    IslandGestureBridge, IslandGestureStream,
    ::testing::Values(
        // Up to 8 pt of travel it passes; past 8 pt, clearly vertical, it is armed; lifting opens the
        // island and the momentum that follows is swallowed until it ends.
        StreamCase{"slowDownSwipeOpensTheCompactIsland",
                   Surface::compact,
                   all,
                   false,
                   {began(), moved(0, 4), moved(0, 3), moved(0, 2), ended(), momentum(ScrollPhase::changed),
                    momentum(ScrollPhase::ended), momentum(ScrollPhase::changed)},
                   "PPPSSSSP",
                   {Outcome::open}},
        StreamCase{"diagonalSwipeIsGivenUpAtSixteenPoints",
                   Surface::compact,
                   all,
                   false,
                   {began(), moved(6, 6), moved(5, 5), moved(6, 6), moved(0, 30), ended()},
                   "PPPPPP",
                   {}},
        StreamCase{"sidewaysOverAPeekWithoutMediaPasses",
                   Surface::peek,
                   all,
                   false,
                   {began(), moved(-10, 0), moved(-10, 0), ended()},
                   "PPPP",
                   {}},
        StreamCase{"sidewaysLeftOverMediaSkipsForward",
                   Surface::compact,
                   all,
                   true,
                   {began(), moved(-10, 1), moved(-5, 0), ended()},
                   "PSSS",
                   {Outcome::nextTrack}},
        StreamCase{"sidewaysRightOverAPeekOfMediaSkipsBack",
                   Surface::peek,
                   all,
                   true,
                   {began(), moved(12, 0), ended()},
                   "PSS",
                   {Outcome::previousTrack}},
        StreamCase{"sidewaysWithSkippingOffPasses",
                   Surface::compact,
                   noSkip,
                   true,
                   {began(), moved(12, 0), ended()},
                   "PPP",
                   {}},
        StreamCase{"sidewaysOverTheOpenIslandPasses",
                   Surface::expanded,
                   all,
                   true,
                   {began(), moved(12, 0), ended()},
                   "PPP",
                   {}},
        StreamCase{"upOverAPeekWithDismissingOffPasses",
                   Surface::peek,
                   noDismiss,
                   false,
                   {began(), moved(0, -10), ended()},
                   "PPP",
                   {}},
        StreamCase{"upOverAPeekDismissesIt",
                   Surface::peek,
                   all,
                   false,
                   {began(), moved(0, -10), ended()},
                   "PSS",
                   {Outcome::dismissPeek}},
        StreamCase{
            "downOverAPeekOpens", Surface::peek, all, false, {began(), moved(1, 10), ended()}, "PSS", {Outcome::open}},
        StreamCase{
            "upOverTheCompactIslandPasses", Surface::compact, all, false, {began(), moved(0, -10), ended()}, "PPP", {}},
        StreamCase{"upOverTheOpenIslandCollapsesIt",
                   Surface::expanded,
                   all,
                   false,
                   {began(), moved(0, -10), moved(30, 0), ended()},
                   "PSSS",
                   {Outcome::collapse}},
        StreamCase{
            "downOverTheOpenIslandPasses", Surface::expanded, all, false, {began(), moved(0, 10), ended()}, "PPP", {}},
        StreamCase{"nothingShownPasses", Surface::none, all, true, {began(), moved(0, 20), ended()}, "PPP", {}},
        StreamCase{"cancelledArmedSwipeSwallowsTheCancelOnly",
                   Surface::compact,
                   all,
                   false,
                   {began(), moved(0, 10), cancelled(), momentum(ScrollPhase::changed)},
                   "PSSP",
                   {}},
        StreamCase{"cancelledTrackedSwipePasses",
                   Surface::compact,
                   all,
                   false,
                   {began(), moved(0, 3), cancelled()},
                   "PPP",
                   {}},
        StreamCase{"wheelWithoutPhasesAlwaysPasses", Surface::compact, all, true, {wheel(), wheel()}, "PP", {}},
        StreamCase{"changesWithoutABeginPassFromIdle", Surface::compact, all, false, {moved(0, 20), ended()}, "PP", {}},
        StreamCase{"aNewBeginEndsTheSwallowingOfMomentum",
                   Surface::compact,
                   all,
                   false,
                   {began(), moved(0, 10), ended(), began(), moved(0, 3), ended()},
                   "PSSPPP",
                   {Outcome::open}}),
    testing_support::CaseName());

// Just the begin is off the island or in the other window; the later moves carry the right place
// and window. They pass all the same, because a swipe is taken up or ignored at its begin.
TEST_F(IslandGestureBridgeTest, SwipesStartingOffTheIslandOrInAnotherWindowPassWhole) {
    ScrollEvent offIsland = began();
    offIsland.location = {0, 0};
    EXPECT_EQ(play({offIsland, moved(0, 20), ended()}), "PPP");

    ScrollEvent otherWindow = began();
    otherWindow.window = islandWindow + 1;
    EXPECT_EQ(play({otherWindow, moved(0, 20), ended()}), "PPP");

    // With no window set, even events that carry the island's window and location are let through.
    bridge.setWindow(0);
    EXPECT_EQ(play({began(), moved(0, 20), ended()}), "PPP");
    EXPECT_TRUE(outcomes.empty());
}

// The 10 points arm the swipe while opening is allowed. The setting is then switched off before
// the lift, so nothing opens, yet the lift and its momentum are still swallowed because the swipe
// was already armed.
TEST_F(IslandGestureBridgeTest, JudgesTheSwipeByTheStateAtItsEnd) {
    EXPECT_EQ(play({began(), moved(0, 10)}), "PS");
    settings.swipeToToggleOpen = false;
    EXPECT_EQ(play({ended(), momentum(ScrollPhase::changed)}), "SS");
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(IslandGestureBridgeTest, ReadsTheFingersDirectionWhateverTheScrollingSetting) {
    // With the inverted flag cleared, a delta of -10 means fingers moving 10 points down, so the
    // compact island opens just as it does for +10 with the flag set.
    ScrollEvent down = moved(0, -10);
    down.isDirectionInvertedFromDevice = false;
    EXPECT_EQ(play({began(), down, ended()}), "PSS");
    EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::open}));
}

TEST_F(IslandGestureBridgeTest, DeltasThatAreNotNumbersMoveNothing) {
    using testing_support::nan;
    // Adding NaN to the travel would make it NaN for the rest of the swipe, and an infinite delta
    // would pass the 8 points at once. Both components count as zero instead, so the travel after
    // the last move is exactly (0, 5).
    EXPECT_EQ(play({began(), moved(nan, std::numeric_limits<double>::infinity()), moved(0, 5)}), "PPP");
    // Five points is below the arming distance, so the session is still tracking and its travel
    // can be compared directly.
    EXPECT_EQ(bridge.session(), IslandGestureBridge::Session(IslandGestureBridge::Tracking{{0, 5}}));
}

// Stopping in the middle of an armed swipe discards it: the lift that follows opens nothing. A
// fresh begin and a 10 point move pass too, since the bridge has not been started again.
TEST_F(IslandGestureBridgeTest, AStoppedBridgeLetsEverythingPass) {
    EXPECT_EQ(play({began(), moved(0, 10)}), "PS");
    bridge.stop();
    EXPECT_EQ(bridge.session(), IslandGestureBridge::Session(IslandGestureBridge::Idle{}));
    EXPECT_EQ(play({moved(0, 10), ended(), began(), moved(0, 10)}), "PPPP");
    EXPECT_TRUE(outcomes.empty());
}

}  // namespace
}  // namespace nimbrel
