/*
 * Drives a PointerMonitor with a fake pointer and a clock that moves only when told to, and checks
 * which hover, move and display changes it reports. A test is mostly a list of Step values that
 * run() plays in order, while the fixture's callbacks record each report, hover changes with their
 * time. The monitor asks for zones and display frames through callbacks that read the fixture's
 * fields, so a test can change either in the middle of a run. The hover rules and the display
 * rules are tables of cases, and the tests outside them cover the exit check, skipped moves,
 * stopping, forcing and adopting a state.
 */
#include "app/overlay/PointerMonitor.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/time/ManualTimeSource.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakePointerClient.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// What the pointer, the clock or the zones do in one step of a case.
struct Step {
    // Each kind reads only its own fields of the step: move and place use at, wait uses
    // milliseconds and zones uses zones. The others need nothing more.
    enum class Kind { move, place, press, wait, zones, force, reset };
    Kind kind;
    Point at{};
    int milliseconds = 0;
    PointerZones zones{};
};

Step move(double x, double y) {
    return {.kind = Step::Kind::move, .at = {x, y}};
}
// The pointer is put there with no move reported, as when another program warps it.
Step placeUnseen(double x, double y) {
    return {.kind = Step::Kind::place, .at = {x, y}};
}
// The press happens wherever the pointer was last put, also when it was put there unseen.
Step press() {
    return {.kind = Step::Kind::press};
}
Step wait(int milliseconds) {
    return {.kind = Step::Kind::wait, .milliseconds = milliseconds};
}
// Changes only what the zone provider will answer next. The monitor isn't told, so nothing happens
// until it processes a position again.
Step zonesBecome(PointerZones zones) {
    return {.kind = Step::Kind::zones, .zones = std::move(zones)};
}
// The owner's forced step at the pointer's current location.
Step forced() {
    return {.kind = Step::Kind::force};
}
Step reset() {
    return {.kind = Step::Kind::reset};
}

struct HoverReport {
    int atMilliseconds;
    bool isInside;
    // Lets a test compare the whole list at once, so an extra report fails as surely as a missing
    // one.
    bool operator==(const HoverReport&) const = default;
};

class PointerMonitorTest : public ::testing::Test {
protected:
    // The callbacks are set before start(), so no step can run without being recorded.
    PointerMonitorTest() {
        monitor.setZoneProvider([this] {
            ++zoneRequests;
            return zones;
        });
        monitor.setOnHoverChange([this](bool isInside) {
            // Adding 0.5 before the cast rounds to the nearest millisecond. A time that comes out
            // as 4.9999 would otherwise be recorded as 4 instead of 5.
            hoverReports.push_back({static_cast<int>(clock.now().sinceOrigin().timeInterval() * 1000 + 0.5), isInside});
        });
        monitor.setOnPointerMove([this](Point) { ++moves; });
        monitor.setOnPointerMovedToDifferentDisplay([this] { ++displayChanges; });
        monitor.start();
    }

    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Kind::move:
                pointer.moveTo(step.at);
                break;
            case Step::Kind::place:
                pointer.placeSilently(step.at);
                break;
            case Step::Kind::press:
                pointer.press(PointerButton::left);
                break;
            case Step::Kind::wait:
                clock.advance(Duration::milliseconds(step.milliseconds));
                break;
            case Step::Kind::zones:
                zones = step.zones;
                break;
            case Step::Kind::force:
                // The second argument forces the step, so it is processed even if the pointer
                // hasn't moved since the last one.
                monitor.process(pointer.location(), true);
                break;
            case Step::Kind::reset:
                monitor.resetHoverState();
                break;
            }
        }
    }

    // The pointer, the clock, the displays and the zones are declared before the monitor, which is
    // built from the first two and reads the others through callbacks. They are therefore ready
    // before it and outlive it.
    testing_support::FakePointerClient pointer;
    ManualTimeSource clock;
    // Two displays side by side, the primary one on the left.
    std::vector<Rect> displays{{0, 0, 1000, 800}, {1000, 0, 1000, 800}};
    PointerZones zones;
    PointerMonitor monitor{pointer, clock, [this] { return displays; }};
    std::vector<HoverReport> hoverReports;
    int zoneRequests = 0;
    int moves = 0;
    int displayChanges = 0;
};

// The island: enter over its middle, stay over the whole of it.
const PointerZones island{.enter = {{10, 10, 20, 20}}, .stay = {{0, 0, 40, 40}}};

// With the island's zones a hover starts for x and y from 10 up to but not including 30, and lasts
// from 0 up to 40. That is why 9 stays outside and 10 enters, and why a move to (30, 30) starts
// nothing.
struct HoverCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<HoverReport> reports;
};

class PointerMonitorHoverTest : public PointerMonitorTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(PointerMonitorHoverTest, ReportsHoverOnTheSteppedClock) {
    zones = island;
    run(GetParam().steps);
    EXPECT_EQ(hoverReports, GetParam().reports);
}

// A hover ends 150 ms after the first step outside. Coming back at 140 ms keeps it, and a second
// step outside at 100 ms doesn't restart the wait, so the end still comes at 150. In the case that
// waits afresh, the pointer is back at 100 ms and leaves again at 200, which puts the end at 350.
// Where the zones change under a still pointer, the repeated move to (15, 15) goes unnoticed and
// only the forced step at 5 ms enters.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerMonitorHoverTest,
    ::testing::Values(
        HoverCase{"OnePointAtATimeAcrossTheEnterEdge", {move(8, 15), move(9, 15), wait(5), move(10, 15)}, {{5, true}}},
        HoverCase{"OutOfTheStayZoneAndBackWithinTheDelay",
                  {move(15, 15), move(60, 15), wait(140), move(30, 15), wait(500)},
                  {{0, true}}},
        HoverCase{"OutForGoodWithoutAnotherEvent",
                  {move(15, 15), wait(10), move(60, 15), wait(150)},
                  {{0, true}, {160, false}}},
        HoverCase{"ASecondStepOutsideStartsNoSecondCheck",
                  {move(15, 15), move(60, 15), wait(100), move(90, 90), wait(50), wait(500)},
                  {{0, true}, {150, false}}},
        HoverCase{"ComingBackCancelsTheCheckAndTheNextExitWaitsAfresh",
                  {move(15, 15), move(60, 15), wait(100), move(30, 30), wait(100), move(60, 15), wait(149), wait(1)},
                  {{0, true}, {350, false}}},
        HoverCase{"TheStayZoneKeepsButDoesNotStartAHover", {move(35, 35), move(30, 30), wait(500)}, {}},
        HoverCase{"AForcedStepSeesZonesThatChangedUnderAStillPointer",
                  {zonesBecome({}), move(15, 15), zonesBecome(island), move(15, 15), wait(5), forced(), wait(5),
                   zonesBecome({}), forced(), wait(150)},
                  {{5, true}, {160, false}}},
        HoverCase{"APressWhereThePointerWasPutUnseenEndsTheHoverAndTheSameSpotEntersAgain",
                  {move(15, 15), placeUnseen(60, 15), press(), wait(150), move(15, 15)},
                  {{0, true}, {150, false}, {150, true}}},
        HoverCase{"APressInsideKeepsTheHover", {move(15, 15), press(), wait(500)}, {{0, true}}},
        HoverCase{"AResetForgetsThePendingExitAndTellsNobody",
                  {move(15, 15), move(60, 15), reset(), wait(500), move(61, 15)},
                  {{0, true}}}),
    testing_support::CaseName());

// The exit check reads the pointer's current location, which the fake keeps where it was last put.
TEST_F(PointerMonitorTest, TheExitCheckAsksForFreshZonesAndTheCurrentLocation) {
    zones = island;
    run({move(15, 15), move(60, 15)});
    // Counted after the moves, so the test doesn't depend on how often they asked.
    const int requestsBefore = zoneRequests;
    pointer.placeSilently({20, 20});
    // Exactly the delay is enough to run the check. The pointer is then at (20, 20), inside the
    // stay zone, so the hover goes on although the last reported move was outside.
    clock.advance(PointerMonitor::exitDelay);
    EXPECT_EQ(zoneRequests, requestsBefore + 1);
    EXPECT_EQ(hoverReports, (std::vector<HoverReport>{{0, true}})) << "back inside when the check ran";
}

TEST_F(PointerMonitorTest, SmallMovesThatCannotChangeTheHoverAreSkippedWithoutAskingForZones) {
    zones = island;
    // Distances count from the last processed position, which stays at (15, 15), and not from the
    // previous move. The skipped moves are about 1.4, 2 and 2 points away from it, and (18, 15) is
    // the first to reach 3.
    run({move(15, 15), move(16, 16), move(17, 15), move(15, 17)});
    EXPECT_EQ(zoneRequests, 1);
    EXPECT_EQ(moves, 1);
    run({move(18, 15)});
    EXPECT_EQ(moves, 2) << "3 points from the last processed position";
}

TEST(PointerMonitor, WithTheInitialZoneProviderThePointerNeverEnters) {
    testing_support::FakePointerClient pointer;
    ManualTimeSource clock;
    PointerMonitor monitor(pointer, clock, [] { return std::vector<Rect>{{0, 0, 100, 100}}; });
    int hoverChanges = 0;
    monitor.setOnHoverChange([&](bool) { ++hoverChanges; });
    monitor.start();
    // Steps of 7 points are longer than the 3 that a move needs to be processed, so these moves
    // aren't skipped as small ones.
    for (double x = 0; x < 100; x += 7) {
        pointer.moveTo({x, x});
    }
    monitor.process({50, 50}, true);
    EXPECT_EQ(hoverChanges, 0);
    EXPECT_FALSE(monitor.isInside());
}

struct DisplayCase {
    const char* name;
    std::vector<Step> steps;
    int changes;
};

class PointerMonitorDisplayTest : public PointerMonitorTest, public ::testing::WithParamInterface<DisplayCase> {};

// The first display found after a start or a reset is only remembered. While the pointer is on no
// display the last one stays remembered, so coming back to it is no change, and arriving on the
// other one is a single change.
TEST_P(PointerMonitorDisplayTest, ReportsEachArrivalOnAnotherDisplay) {
    run(GetParam().steps);
    EXPECT_EQ(displayChanges, GetParam().changes);
}

// The top edge of a display (y 800 here) belongs to no display.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerMonitorDisplayTest,
    ::testing::Values(
        DisplayCase{"TheFirstPositionAfterStartIsNoChange", {move(500, 400)}, 0},
        DisplayCase{"CrossingToTheNeighbourOnce", {move(500, 400), move(1500, 400)}, 1},
        DisplayCase{"CrossingThereAndBack", {move(500, 400), move(1500, 400), move(500, 400)}, 2},
        DisplayCase{
            "TouchingTheTopEdgeOfTheSameDisplayTellsNothing", {move(1500, 400), move(1500, 800), move(1500, 700)}, 0},
        DisplayCase{"TouchingTheTopEdgeOfTheNeighbourThenComingDownOnIt",
                    {move(500, 400), move(1500, 800), move(1500, 700)},
                    1},
        DisplayCase{"LeavingThroughNowhereAndComingBackToTheSecondDisplay",
                    {move(1500, 400), move(1500, 800), move(2100, 400), move(1500, 400)},
                    0},
        DisplayCase{"OnNoDisplayRightAfterStartThenOnOne", {move(2500, 400), move(500, 400), move(1500, 400)}, 1},
        DisplayCase{"AResetForgetsTheDisplay", {move(500, 400), reset(), move(1500, 400)}, 0}),
    testing_support::CaseName());

TEST_F(PointerMonitorTest, AForcedStepLooksUpTheDisplayUnderAStillPointerAgain) {
    run({move(500, 400)});
    // The new frame also holds (520, 400), but the monitor compares with the frame it remembers, 0
    // to 1000, and has no reason to look again until it is forced.
    displays = {{-500, 0, 2000, 800}};
    run({move(520, 400)});
    EXPECT_EQ(displayChanges, 0) << "still inside the frame found last";
    run({forced()});
    EXPECT_EQ(displayChanges, 1) << "now on the display whose frame starts at -500,0";
}

TEST_F(PointerMonitorTest, DisplaysAreNotFollowedWithoutTheirCallback) {
    int frameRequests = 0;
    // This monitor shares the fake pointer with the fixture's own, so the counter sits in its own
    // callback and sees none of the other's lookups.
    PointerMonitor bare(pointer, clock, [&] {
        ++frameRequests;
        return displays;
    });
    bare.start();
    run({move(500, 400), move(1500, 400)});
    EXPECT_EQ(frameRequests, 0);
}

TEST_F(PointerMonitorTest, StopEndsTheMovesAndTheHoverAndAStartTwiceObservesOnce) {
    zones = island;
    // The constructor has already started the monitor. If this second start subscribed again, the
    // next move would be counted twice.
    monitor.start();
    run({move(15, 15)});
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(monitor.isInside());

    monitor.stop();
    EXPECT_FALSE(monitor.isInside());
    run({move(60, 60), wait(500)});
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(hoverReports, (std::vector<HoverReport>{{0, true}})) << "a stop tells nobody";

    monitor.start();
    run({move(15, 15)});
    EXPECT_EQ(moves, 2);
    // The stop dropped the hover silently, so entering again is a new change and is reported.
    EXPECT_EQ(hoverReports.size(), 2u);
}

TEST_F(PointerMonitorTest, AdoptingAHoverStateCancelsThePendingExitAndTellsNobody) {
    zones = island;
    run({move(15, 15), move(60, 15)});
    // The pointer is still outside at (60, 15). Adopting the state removes the pending check, and
    // a new one starts only with the next processed step.
    monitor.adoptHoverState(true);
    run({wait(500)});
    EXPECT_TRUE(monitor.isInside());
    EXPECT_EQ(hoverReports, (std::vector<HoverReport>{{0, true}}));

    // The second exit begins at 500 ms on the clock, so its report comes at 650.
    run({move(90, 90), wait(150)});
    EXPECT_EQ(hoverReports, (std::vector<HoverReport>{{0, true}, {650, false}}));

    monitor.adoptHoverState(true);
    // Only the difference matters, because earlier steps may have read the location too.
    const std::size_t reads = pointer.locationReads();
    monitor.adoptHoverState(false);
    EXPECT_EQ(pointer.locationReads(), reads + 1) << "the adopted state is at the current location";
    EXPECT_EQ(hoverReports.size(), 2u);
}

}  // namespace
}  // namespace nimbrel
