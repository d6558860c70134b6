/*
 * Checks the frames computed for the island window: the panel, the three island sizes inside it
 * and the pointer zones around the top edge. A display snapshot and scaled design sizes go in, and
 * a full set of frames comes out. On a notched display the islands hang from the screen's top
 * edge, centred on the housing; on a plain one they hang below the menu bar, centred on the
 * screen. The remaining tests cover clamping, display margins, pixel alignment and conversion to
 * panel coordinates.
 */
#include "core/display/WindowFrameCalculator.h"

#include <limits>

#include <gtest/gtest.h>

#include "tests/core/display/DisplayFixtures.h"

namespace nimbrel {
namespace {

using testing_support::notchedDisplay;
using testing_support::plainDisplay;

// The housing's centre is 663 + 186 / 2 = 756, and the frames are centred on it. The expanded
// island, for instance, starts at 756 - 360 / 2 = 576 and at 982 - 164 = 818. The quiet entry zone
// is the housing grown by 4 pt at the sides and 2 pt above and below.
TEST(WindowFrameCalculatorTests, NotchedDisplayAtDesignSize) {
    const HUDFrames expected{
        .panel = {528, 482, 456, 500},
        .compact = {627, 950, 258, 32},
        .peek = {587, 950, 338, 32},
        .expanded = {576, 818, 360, 164},
        .obstruction = TopObstruction::camera({663, 950, 186, 32}),
        .anchorMidX = 756,
        .contentTopInset = 32,
        .quietEntryZone = {659, 948, 194, 36},
        .hoverBridge = std::nullopt,
    };
    EXPECT_EQ(WindowFrameCalculator::frames(notchedDisplay(), HUDDesignSizes::island(1)), expected);
}

TEST(WindowFrameCalculatorTests, NotchedIslandsOnlyGrowButTheReserveFollowsTheScale) {
    const auto designSize = WindowFrameCalculator::frames(notchedDisplay(), HUDDesignSizes::island(1));
    const auto smaller = WindowFrameCalculator::frames(notchedDisplay(), HUDDesignSizes::island(0.8));
    EXPECT_EQ(smaller.compact, designSize.compact);
    EXPECT_EQ(smaller.peek, designSize.peek);
    EXPECT_EQ(smaller.expanded, designSize.expanded);
    // The panel keeps its top at 566 + 416 = 982 and its width, because the expanded island did
    // not shrink; the height alone drops, from 500.
    EXPECT_EQ(smaller.panel, (Rect{528, 566, 456, 416}));

    // 982 − 164 × 1.3 = 768.8 floors to the half point at backing scale 2.
    EXPECT_EQ(WindowFrameCalculator::frames(notchedDisplay(), HUDDesignSizes::island(1.3)).expanded,
              (Rect{522, 768.5, 468, 213.5}));
}

// The islands and the panel end at 1055, the bottom of the menu bar. The hover bridge fills the 25
// pt from there to the screen's top at the compact width. The quiet zone is half that width, 105,
// and starts at 960 - 52.5 = 907.5, so it is not aligned to whole pixels.
TEST(WindowFrameCalculatorTests, PlainDisplayAtDesignSize) {
    const HUDFrames expected{
        .panel = {732, 583, 456, 472},
        .compact = {855, 1029, 210, 26},
        .peek = {820, 1021, 280, 34},
        .expanded = {780, 891, 360, 164},
        .obstruction = TopObstruction::none(),
        .anchorMidX = 960,
        .contentTopInset = 4,
        .quietEntryZone = {907.5, 1076, 105, 4},
        .hoverBridge = Rect{855, 1055, 210, 25},
    };
    EXPECT_EQ(WindowFrameCalculator::frames(plainDisplay(), HUDDesignSizes::island(1)), expected);
}

// At 0.8 the compact width goes from 210 to 168 while its height stays 26. The expanded bottom is
// 1055 - 131.2 = 923.8, which floors to 923 at backing scale 1 and makes the height 132.
TEST(WindowFrameCalculatorTests, PlainWidthsFollowTheScaleBothWays) {
    const auto frames = WindowFrameCalculator::frames(plainDisplay(), HUDDesignSizes::island(0.8));
    EXPECT_EQ(frames.compact, (Rect{876, 1029, 168, 26}));
    EXPECT_EQ(frames.peek, (Rect{848, 1021, 224, 34}));
    EXPECT_EQ(frames.expanded, (Rect{816, 923, 288, 132}));  // 131.2 tall before alignment
    EXPECT_EQ(frames.panel, (Rect{768, 667, 384, 388}));
}

// The range is 0.8 to 1.6. NaN compares false with both limits, so it would slip through a plain
// comparison and spoil each size computed from it; it is expected to act as 0.8.
TEST(WindowFrameCalculatorTests, SizeScaleIsClamped) {
    const struct {
        double given;
        double used;
    } cases[] = {{0.5, 0.8}, {2.0, 1.6}, {std::numeric_limits<double>::quiet_NaN(), 0.8}};
    for (const auto& display : {notchedDisplay(), plainDisplay()}) {
        for (const auto& c : cases) {
            EXPECT_EQ(WindowFrameCalculator::frames(display, HUDDesignSizes::island(c.given)),
                      WindowFrameCalculator::frames(display, HUDDesignSizes::island(c.used)))
                << c.given;
        }
    }
}

TEST(WindowFrameCalculatorTests, WithoutAMenuBarTheCapsuleTouchesTheTopEdge) {
    auto display = plainDisplay();
    display.visibleFrame = display.frame;
    const auto frames = WindowFrameCalculator::frames(display, HUDDesignSizes::island(1));
    EXPECT_EQ(frames.compact, (Rect{855, 1054, 210, 26}));
    // The bridge would span the menu bar, which has no height here.
    EXPECT_EQ(frames.hoverBridge, std::nullopt);
}

// The left margin is 16, so the islands start at 116. Margins on both sides would leave 90 - 32 =
// 58, but the width does not go below 80, so the left margin and that width take priority over the
// right margin.
TEST(WindowFrameCalculatorTests, NarrowDisplayKeepsTheUsableWidthFromTheLeftMargin) {
    auto display = plainDisplay();
    display.frame = display.visibleFrame = {100, 0, 90, 600};
    const auto frames = WindowFrameCalculator::frames(display, HUDDesignSizes::island(1));
    EXPECT_EQ(frames.peek.minX(), 116);
    EXPECT_EQ(frames.peek.width, 80);
    EXPECT_EQ(frames.expanded.minX(), 116);
    EXPECT_EQ(frames.expanded.width, 80);
}

TEST(WindowFrameCalculatorTests, IslandsKeepTheirMarginNearADisplayEdge) {
    // A housing near the right edge: the peek and the expanded island are pushed left of the margin.
    auto display = notchedDisplay();
    display.frame = {0, 0, 1000, 982};
    display.auxiliaryTopLeft = Rect{0, 950, 800, 32};
    display.auxiliaryTopRight = Rect{960, 950, 40, 32};
    const auto frames = WindowFrameCalculator::frames(display, HUDDesignSizes::island(1));
    // Halfway between the auxiliary areas, at (800 + 960) / 2. Centred there, an expanded island
    // 360 wide would end at 1060; it is moved to end at 1000 - 16 = 984, while the anchor itself
    // stays on the housing.
    EXPECT_EQ(frames.anchorMidX, 880);
    EXPECT_EQ(frames.peek.maxX(), 984);
    EXPECT_EQ(frames.expanded.maxX(), 984);
}

TEST(WindowFrameCalculatorTests, BackingAlignmentGrowsToWholePixels) {
    const struct {
        Rect rect;
        double scale;
        Rect aligned;
    } cases[] = {
        {{0.3, 0.3, 10, 10}, 2, {0, 0, 10.5, 10.5}},
        {{0.3, 0.3, 10, 10}, 1, {0, 0, 11, 11}},
        {{0.3, 0.3, 10, 10}, 0, {0, 0, 11, 11}},
        {{-0.3, -0.3, 1, 1}, 3, Rect::fromEdges(-1.0 / 3, -1.0 / 3, 1, 1)},
        {{4, 5, 6, 7}, 2, {4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowFrameCalculator::backingAligned(c.rect, c.scale), c.aligned) << c.scale;
    }
}

// Here y is measured downward from the panel's top. Both tops lie at 982 (950 + 32 and 482 + 500),
// so y is 0, and x is 600 - 528 = 72.
TEST(WindowFrameCalculatorTests, LocalRectangleIsMeasuredFromThePanelsTopLeft) {
    EXPECT_EQ(WindowFrameCalculator::topLeftLocalRect({600, 950, 100, 32}, {528, 482, 456, 500}),
              (Rect{72, 0, 100, 32}));
}

}  // namespace
}  // namespace nimbrel
