/*
 * Checks the arithmetic behind swiping between pages as pure functions, with tables of inputs and
 * results and no widgets. The functions cover a swipe from start to end: choosing its axis,
 * smoothing its velocity, placing the pages under the finger, blending their heights and picking
 * the page to settle on. Positions are in pages, with 0 the first and the page count minus one the
 * last. NaN inputs must give a definite result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/expanded/PagerMath.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using PagerMath::AxisDecision;
using testing_support::nan;

// Halfway between pages 0 and 1 the height is 100 + 0.5 * (200 - 100) = 150, and at 1.5 it is 200
// + 0.5 * (150 - 200) = 175. Positions outside the pages take the nearest end's height, NaN takes
// the first page's, and an empty list gives 0.
TEST(PagerMathTest, HeightIsInterpolatedBetweenNeighboursWithinThePages) {
    const std::vector<double> heights{100, 200, 150};
    struct Case {
        double position;
        double height;
    };
    const Case cases[] = {{-1, 100}, {0, 100}, {0.5, 150}, {1.0, 200}, {1.5, 175}, {2, 150}, {7, 150}, {nan, 100}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PagerMath::interpolatedHeight(c.position, heights), c.height) << c.position;
    }
    EXPECT_EQ(PagerMath::interpolatedHeight(2.5, std::vector<double>{90}), 90);
    EXPECT_EQ(PagerMath::interpolatedHeight(-4, std::vector<double>{90}), 90);
    EXPECT_EQ(PagerMath::interpolatedHeight(1, {}), 0);
}

// With four pages the last position is 3. The elastic results match 0.3 * tanh(overshoot / 0.3):
// 3.5 overshoots by 0.5 and shows 3.2793, and no pull shows more than 0.3 past an end. Without
// elasticity the position stops at the end. One page or none gives 0 even when elastic. The
// tolerance of 1e-4 fits the table's four decimals.
TEST(PagerMathTest, InteractivePositionRubberBandsOrClampsPastTheEnds) {
    struct Case {
        double raw;
        int pages;
        bool elastic;
        double shown;
    };
    const Case cases[] = {
        {-0.1, 4, true, -0.0965}, {-10, 4, true, -0.3}, {1.7, 4, true, 1.7}, {3.5, 4, true, 3.2793},
        {100, 4, true, 3.3},      {-0.1, 4, false, 0},  {3.5, 4, false, 3},  {1.7, 4, false, 1.7},
        {2.5, 1, true, 0},        {-3, 1, false, 0},    {0.4, 0, true, 0},   {nan, 4, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PagerMath::interactivePosition(c.raw, c.pages, c.elastic), c.shown, 1e-4)
            << c.raw << " over " << c.pages << (c.elastic ? " elastic" : " clamped");
    }
    // The band leaves each end with the finger's slope.
    const double step = 1e-6;
    EXPECT_NEAR(PagerMath::interactivePosition(3 + step, 4, true) - 3, step, 1e-9);
}

// A quick flick picks the neighbouring page in its direction: from 1.2, a velocity of 0.6 gives 2
// and -0.6 gives 1, the page just below. At rest the position is rounded, with 1.5 going up to 2.
// Results stay within the pages, and zero pages or a NaN in either input gives 0.
TEST(PagerMathTest, SnapTargetFlicksToTheNextPageOrRoundsTheCarriedPosition) {
    struct Case {
        double position;
        double velocity;
        int pages;
        int target;
    };
    const Case cases[] = {
        {1.2, 0.6, 4, 2},   {1.2, -0.6, 4, 1}, {1.2, 0, 4, 1},    {1.6, 0, 4, 2},     {1.4, 0.5, 4, 2}, {1.5, 0, 4, 2},
        {0.1, -0.55, 4, 0}, {3.0, 0.9, 4, 3},  {2.0, 0.55, 4, 3}, {2.0, -0.55, 4, 1}, {-0.3, -2, 4, 0}, {-0.2, 0, 4, 0},
        {3.3, 0, 4, 3},     {1.2, 5, 0, 0},    {nan, 0.9, 4, 0},  {1.2, nan, 4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PagerMath::snapTarget(c.position, c.velocity, c.pages), c.target)
            << c.position << " at " << c.velocity << " over " << c.pages;
    }
}

// Horizontal needs a clear lead: 6 against 5 is enough, 8 against 7 is not yet, and a near
// diagonal that grows to 11 against 10 turns vertical. Signs do not matter, and a NaN on either
// axis leaves the decision open.
TEST(PagerMathTest, AxisIsDecidedByTheLargerMovementAndDiagonalsTurnVertical) {
    struct Case {
        double dx, dy;
        AxisDecision decision;
    };
    const Case cases[] = {
        {4, 0, AxisDecision::undecided},    {6, 5, AxisDecision::horizontal}, {5, 6, AxisDecision::vertical},
        {8, 7, AxisDecision::undecided},    {11, 10, AxisDecision::vertical}, {0, 0, AxisDecision::undecided},
        {-6, 5, AxisDecision::horizontal},  {3, -12, AxisDecision::vertical}, {nan, 20, AxisDecision::undecided},
        {20, nan, AxisDecision::undecided},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PagerMath::axisDecision(c.dx, c.dy), c.decision) << c.dx << ", " << c.dy;
    }
}

// While the sign holds, the result is 0.65 of the previous value plus 0.35 of the sample: 2 and 1
// give 1.3 + 0.35 = 1.65. A change of sign, or a previous value of zero, takes the sample as it
// is. Negative zero does not count as a turn, so 2 and -0.0 give 1.3.
TEST(PagerMathTest, VelocityBlendsWhileTheDirectionHoldsAndRestartsWhenItTurns) {
    struct Case {
        double previous, sample, filtered;
    };
    const Case cases[] = {{0, 2, 2},   {2, 0, 1.3},  {2, 1, 1.65},  {-2, -1, -1.65},
                          {2, -1, -1}, {-0.0, 3, 3}, {2, -0.0, 1.3}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PagerMath::filteredVelocity(c.previous, c.sample), c.filtered)
            << c.previous << ", " << c.sample;
    }
}

// No page count is passed, so the index may lie outside the pages, as -0.5 giving -1 shows. NaN
// and infinity give 0, while a finite value too large for an int stops at its maximum.
TEST(PagerMathTest, RoundedIndexRoundsHalvesAwayFromZero) {
    struct Case {
        double position;
        int index;
    };
    const Case cases[] = {{1.5, 2}, {-0.5, -1}, {2.49, 2}, {-0.3, 0}, {nan, 0}, {INFINITY, 0}, {1e300, INT32_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(PagerMath::roundedIndex(c.position), c.index) << c.position;
}

}  // namespace
}  // namespace nimbrel
