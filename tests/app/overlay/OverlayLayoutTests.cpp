// The island's geometry on one panel and its panel's input behaviour per mode, on the frames of a
// notched 1512 × 982 display and a plain 1920 × 1080 one.
#include <gtest/gtest.h>

#include <optional>

#include "app/overlay/IslandFrames.h"
#include "app/overlay/OverlayInteractionPolicy.h"
#include "app/overlay/OverlayLayoutModel.h"
#include "tests/core/display/DisplayFixtures.h"
#include "tests/support/CaseName.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using testing_support::notchedDisplay;
using testing_support::plainDisplay;
using testing_support::PrintTo;
using Mode = OverlayPanel::InteractionMode;
using Focus = OverlayPanelPlan::Focus;

using testing_support::nan;

// Built on the first call and then shared between tests, so it is handed out as const; a test that
// needs different frames builds its own set.
const HUDFrames& notched() {
    static const HUDFrames frames = islandFrames(notchedDisplay(), 1);
    return frames;
}

TEST(IslandFrames, GivesTheIslandsFramesOnBothKindsOfDisplay) {
    EXPECT_EQ(HUDDesignSizes::island(1.3), HUDDesignSizes::island(1.3));
    // The y axis points up. Each of these frames ends at the display's top edge, 950 + 32 = 818 +
    // 164 = 482 + 500 = 982, and is centred on 756, half of 1512, so a taller frame has a smaller
    // y.
    EXPECT_EQ(notched().compact, (Rect{627, 950, 258, 32}));
    EXPECT_EQ(notched().peek, (Rect{587, 950, 338, 32}));
    EXPECT_EQ(notched().expanded, (Rect{576, 818, 360, 164}));
    EXPECT_EQ(notched().panel, (Rect{528, 482, 456, 500}));
    const HUDFrames plain = islandFrames(plainDisplay(), 0.8);
    // Here the frames share the centre 960 and the top edge 1029 + 26 = 923 + 132 = 1055, which
    // lies below the display's own 1080.
    EXPECT_EQ(plain.compact, (Rect{876, 1029, 168, 26}));
    EXPECT_EQ(plain.expanded, (Rect{816, 923, 288, 132}));
}

struct ExpandedCase {
    const char* name;
    double renderedHeight;
    Rect expected;
};

class RenderedExpandedGlobal : public ::testing::TestWithParam<ExpandedCase> {};

// The drawn height is held between the top inset, 32, and the panel's height, 500, and y follows
// as 982 minus that height. The x position and the width stay those of the expanded frame.
TEST_P(RenderedExpandedGlobal, HangsFromTheExpandedFrameBetweenTheTopInsetAndThePanelsBottom) {
    EXPECT_EQ(OverlayLayoutModel::renderedExpandedGlobal(notched(), GetParam().renderedHeight), GetParam().expected);
}

// A height of 400 outgrows the 164 pt frame and is still used in full, 982 − 400 = 582. A height
// of 600 is cut to 500, so y stops at the panel's bottom, 482. The values 10, −20 and NaN all end
// at the minimum of 32, which puts y at 950.
INSTANTIATE_TEST_SUITE_P(OverlayLayoutModel, RenderedExpandedGlobal,
                         ::testing::Values(ExpandedCase{"measured", 100, {576, 882, 360, 100}},
                                           ExpandedCase{"belowTheTopInset", 10, {576, 950, 360, 32}},
                                           ExpandedCase{"tallerThanTheFrame", 400, {576, 582, 360, 400}},
                                           ExpandedCase{"belowThePanel", 600, {576, 482, 360, 500}},
                                           ExpandedCase{"negative", -20, {576, 950, 360, 32}},
                                           ExpandedCase{"notANumber", nan, {576, 950, 360, 32}}),
                         testing_support::CaseName());

// With NaN for the inset there is no usable lower bound, so a floor of 1 takes over and a height
// of 0 does not produce an empty rectangle.
TEST(OverlayLayoutModel, AnIslandWithoutATopInsetIsStillOnePointTall) {
    HUDFrames frames = islandFrames(plainDisplay(), 1);
    frames.contentTopInset = nan;
    EXPECT_EQ(OverlayLayoutModel::renderedExpandedGlobal(frames, 0).height, 1);
}

struct PeekCase {
    const char* name;
    double lip;
    // Without a value the peek frame's own width, 338, is used.
    std::optional<double> width;
    Rect expected;
};

class PeekGlobalRect : public ::testing::TestWithParam<PeekCase> {};

// The top edge stays at 982, so a lip adds to the height and lowers y by the same amount, while a
// given width is laid out around the centre, 756.
TEST_P(PeekGlobalRect, StaysCentredOnThePeekFrameAndGrowsDownByTheLip) {
    EXPECT_EQ(OverlayLayoutModel::peekGlobalRect(notched(), GetParam().lip, GetParam().width), GetParam().expected);
}

// Lip 26 with width 300 gives the height 32 + 26 = 58, y = 982 − 58 = 924 and x = 756 − 150 = 606.
// A negative or NaN lip counts as 0. A negative width becomes 0, which leaves x on the centre
// line, 756.
INSTANTIATE_TEST_SUITE_P(OverlayLayoutModel, PeekGlobalRect,
                         ::testing::Values(PeekCase{"frameOnly", 0, std::nullopt, {587, 950, 338, 32}},
                                           PeekCase{"lipAndNarrowerWidth", 26, 300, {606, 924, 300, 58}},
                                           PeekCase{"negativeLip", -8, std::nullopt, {587, 950, 338, 32}},
                                           PeekCase{"notANumberLip", nan, std::nullopt, {587, 950, 338, 32}},
                                           PeekCase{"negativeWidth", 0, -40, {756, 950, 0, 32}}),
                         testing_support::CaseName());

TEST(OverlayLayoutModel, TellsItsViewsOnlyOfRealChanges) {
    OverlayLayoutModel layout(notched());
    // Until a height is measured, the drawn height is that of the expanded frame.
    EXPECT_EQ(layout.renderedExpandedHeight().value(), 164);
    int frameChanges = 0;
    int lipChanges = 0;
    const Subscription frames = layout.frames().addObserver([&](const HUDFrames&) { ++frameChanges; });
    const Subscription lip = layout.peekLipHeight().addObserver([&](double) { ++lipChanges; });

    // These frames are built anew but equal the stored ones; change is judged by value, so the
    // observer stays silent.
    layout.setFrames(islandFrames(notchedDisplay(), 1));
    EXPECT_EQ(frameChanges, 0);
    // A bad measurement is a lip of 0, written once, not a value unequal to itself at every write.
    layout.setPeekLipHeight(26);
    layout.setPeekLipHeight(nan);
    layout.setPeekLipHeight(nan);
    layout.setPeekLipHeight(-3);
    // The first change is 26 and the second is the first NaN, stored as 0. The second NaN and −3
    // also become 0, which matches the stored value and notifies nobody.
    EXPECT_EQ(lipChanges, 2);
    EXPECT_EQ(layout.peekLipHeight().value(), 0);
}

// A plan less its passive input area, which the test checks on its own.
struct PanelBehaviour {
    Mode interactionMode;
    bool orderedIn;
    // In the rows below, hidden and peek leave the focus as it is, compact and an open island
    // without the keyboard resign it, and keyboard mode takes it.
    Focus focus;

    bool operator==(const PanelBehaviour&) const = default;
};

struct PlanCase {
    const char* name;
    HUDMode::Kind mode;
    bool keyboardMode;
    // Matters in the compact rows, where the pointer counts only if this is set and the position
    // also fits. The open rows go by the position alone: one takes the pointer with false here,
    // another stays passive with true.
    bool pointerInside;
    bool compactShowsContent;
    Point pointer;
    PanelBehaviour expected;
};

class OverlayInteraction : public ::testing::TestWithParam<PlanCase> {};

using K = HUDMode::Kind;

TEST_P(OverlayInteraction, FollowsTheModeAndThePointer) {
    const PlanCase& c = GetParam();
    OverlayLayoutModel layout(notched());
    // With these two measurements the peek is {587, 924, 338, 58} and the open island {576, 882,
    // 360, 100}; the rows' pointers are placed against those edges.
    layout.setPeekLipHeight(26);
    layout.setRenderedExpandedHeight(100);
    const OverlayPanelPlan plan = OverlayInteractionPolicy::plan({
        .mode = c.mode,
        .keyboardMode = c.keyboardMode,
        .pointerInside = c.pointerInside,
        .compactShowsContent = c.compactShowsContent,
        .pointer = c.pointer,
        .frames = notched(),
        .peekGlobalRect = layout.peekGlobalRect(),
        .renderedExpandedGlobal = layout.renderedExpandedGlobal(),
    });
    EXPECT_EQ((PanelBehaviour{plan.interactionMode, plan.orderedIn, plan.focus}), c.expected);
    // Where a passive panel still takes presses is the island of the mode, wherever the pointer is.
    const Rect island = [&]() -> Rect {
        switch (c.mode) {
        case K::hidden:
            return {};
        case K::compact:
            return OverlayInteractionPolicy::compactHitArea(notched(), c.compactShowsContent);
        case K::peek:
            // The negative inset widens the rectangle by 4 pt on each side, to {583, 920, 346,
            // 66}.
            return layout.peekGlobalRect().insetBy(-4, -4);
        case K::expanded:
        case K::pinned:
            return layout.renderedExpandedGlobal().insetBy(-4, -4);
        }
        // Reached only for a value outside the enumerators; without it control could run off the
        // end of a lambda that must return a Rect.
        return {};
    }();
    // Compared in the pointer and keyboard rows as well, because the plan fills in this area
    // whatever interaction mode it arrives at.
    EXPECT_EQ(plan.passiveInputArea, island);
}

constexpr PanelBehaviour outOfSight{Mode::passive, false, Focus::keep};

// The pointers sit near the edges that decide. For compact content, 623 is 627 − 4, so a point on
// the margin's own edge is still inside. The peek's margin ends at 924 − 4 = 920, so 921 is in and
// 919 is out. The drawn island's ends at 882 − 4 = 878, so 880 is in and 870 is out. The keyboard
// rows keep the pointer far off at {10, 10}, and the hidden row sets all three flags yet stays out
// of sight.
INSTANTIATE_TEST_SUITE_P(
    OverlayInteractionPolicy, OverlayInteraction,
    ::testing::Values(
        PlanCase{"hiddenOverTheIsland", K::hidden, true, true, true, {700, 960}, outOfSight},
        // The quiet entry zone is 659…853 wide; the compact frame 627…885.
        PlanCase{"quietCompactBesideTheEntryZone",
                 K::compact,
                 false,
                 true,
                 false,
                 {640, 960},
                 {Mode::passive, true, Focus::resign}},
        PlanCase{"quietCompactInTheEntryZone",
                 K::compact,
                 false,
                 true,
                 false,
                 {700, 960},
                 {Mode::pointer, true, Focus::resign}},
        PlanCase{"compactContentWithinItsMargin",
                 K::compact,
                 false,
                 true,
                 true,
                 {623, 949},
                 {Mode::pointer, true, Focus::resign}},
        PlanCase{"compactPointerNotInside",
                 K::compact,
                 false,
                 false,
                 true,
                 {700, 960},
                 {Mode::passive, true, Focus::resign}},
        // The peek with its 26 pt lip reaches down to 924, and 4 pt further.
        PlanCase{"peekOverTheLip", K::peek, false, true, false, {700, 921}, {Mode::pointer, true, Focus::keep}},
        PlanCase{"peekBelowTheLip", K::peek, false, true, false, {700, 919}, {Mode::passive, true, Focus::keep}},
        // The expanded island is drawn 100 pt tall: 882…982.
        PlanCase{"expandedOverTheDrawnIsland",
                 K::expanded,
                 false,
                 false,
                 false,
                 {600, 880},
                 {Mode::pointer, true, Focus::resign}},
        PlanCase{"expandedBelowTheDrawnIsland",
                 K::expanded,
                 false,
                 true,
                 false,
                 {600, 870},
                 {Mode::passive, true, Focus::resign}},
        PlanCase{
            "expandedWithKeyboard", K::expanded, true, false, false, {10, 10}, {Mode::keyboard, true, Focus::take}},
        PlanCase{"pinnedWithKeyboard", K::pinned, true, false, false, {10, 10}, {Mode::keyboard, true, Focus::take}},
        PlanCase{"pinnedOverTheDrawnIsland",
                 K::pinned,
                 false,
                 false,
                 false,
                 {600, 900},
                 {Mode::pointer, true, Focus::resign}}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
