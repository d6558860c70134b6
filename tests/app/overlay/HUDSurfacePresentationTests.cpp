/*
 * Checks the functions that decide how the island's surface looks in each mode: whether the
 * compact island has a signal, the rectangle and radii of its shape, the width and lip of a peek
 * beside a camera housing, its visibility and scale, and which swipe closes it. Everything is
 * computed from HUDSurfaceInputs, without a window. Most tests are tables, whose rows set only the
 * fields that matter and leave the rest at their defaults. Frames go in with y pointing up, while
 * the expected surfaces are measured down from the panel's top.
 */
#include "app/overlay/HUDSurfacePresentation.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using Kind = HUDMode::Kind;
namespace Presentation = HUDSurfacePresentation;

// A display 400 wide with its panel from y 0 to 100 (global, y up): the compact island 200 × 32 and
// the peek 320 × 36 at the top edge, the expanded island 360 × 90; a housing in the middle when notched.
HUDFrames frames(bool notched) {
    HUDFrames result;
    result.panel = {0, 0, 400, 100};
    result.compact = {100, 68, 200, 32};
    result.peek = {40, 64, 320, 36};
    result.expanded = {20, 10, 360, 90};
    // The housing spans 150 to 250, the middle of the compact island's 100 to 300, so narrowed
    // peeks stay centred on x 200.
    if (notched) result.obstruction = TopObstruction::camera({150, 68, 100, 32});
    return result;
}

// A peek with the given event. kind may be null for no event, in which case lipText must have no
// effect.
HUDSurfaceInputs peek(bool notched, std::optional<HUDKind> kind, bool lipText) {
    return {.mode = Kind::peek, .frames = frames(notched), .activeKind = kind, .activeEventHasLipText = lipText};
}

TEST(HUDSurfacePresentation, TheCompactSignalFollowsTheIdleContent) {
    struct Case {
        CompactSignalInputs inputs;
        bool signal;
    };
    // "Nothing" wins over a running timer and present media alike. The timer counts only while
    // running, and now playing only with media that its source app does not suppress. The other
    // choices have something to show at all times.
    const Case cases[] = {
        {{.idleContent = IdleContent::nothing, .timerIsRunning = true, .mediaIsPresent = true}, false},
        {{.idleContent = IdleContent::lastEvent}, true},
        {{.idleContent = IdleContent::calendar}, true},
        {{.idleContent = IdleContent::duo}, true},
        {{.idleContent = IdleContent::adaptivePlayback}, true},
        {{.idleContent = IdleContent::timer, .timerIsRunning = false}, false},
        {{.idleContent = IdleContent::timer, .timerIsRunning = true}, true},
        {{.idleContent = IdleContent::nowPlaying, .mediaIsPresent = true}, true},
        {{.idleContent = IdleContent::nowPlaying, .mediaIsPresent = true, .mediaIsSuppressedBySourceApp = true}, false},
        {{.idleContent = IdleContent::nowPlaying, .mediaIsPresent = false}, false},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(Presentation::compactHasSignal(row.inputs), row.signal) << static_cast<int>(row.inputs.idleContent);
    }
}

TEST(HUDSurfacePresentation, TheShapeOfEachMode) {
    struct Case {
        const char* name;
        HUDSurfaceInputs inputs;
        HUDSurfaceShape shape;
    };
    // The compact frame's top is 68 + 32 = 100, the panel's top, so its surface has y 0. The
    // expected fillets are 0.47 times the corner radius: 13 gives 6.11 and 36 gives 16.92. Beside
    // a housing a peek is the compact width of 200 plus 28 for media, 32 for the timer or 44 with
    // a lip, centred on 200, so 228 starts at 86. A lip adds 26 to the island's height: 36 + 26 =
    // 62. A measured content height changes islandHeight but not the surface.
    const Case cases[] = {
        {"compact",
         {.mode = Kind::compact, .frames = frames(false)},
         {.surface = {100, 0, 200, 32}, .islandHeight = 32, .cornerRadius = 13, .topFillet = 6.11}},
        {"hidden takes the compact frame",
         {.mode = Kind::hidden, .frames = frames(true)},
         {.surface = {100, 0, 200, 32}, .islandHeight = 32, .cornerRadius = 13, .topFillet = 6.11}},
        {"peek without a housing: the floating card",
         peek(false, HUDKind::media, true),
         {.surface = {40, 0, 320, 36},
          .islandHeight = 36,
          .cornerRadius = 22,
          .topCornerRadius = 22,
          .topFillet = 10.34}},
        {"notched media peek without lip: compact width + 28",
         peek(true, HUDKind::media, false),
         {.surface = {86, 0, 228, 36}, .islandHeight = 36, .cornerRadius = 13, .topFillet = 6.11}},
        {"notched peek with a lip",
         peek(true, HUDKind::volume, true),
         {.surface = {78, 0, 244, 36}, .islandHeight = 62, .cornerRadius = 16, .topFillet = 7.52, .peekLipHeight = 26}},
        {"notched timer peek",
         peek(true, HUDKind::timer, false),
         {.surface = {84, 0, 232, 36}, .islandHeight = 36, .cornerRadius = 13, .topFillet = 6.11}},
        {"expanded before its content is measured",
         {.mode = Kind::expanded, .frames = frames(false)},
         {.surface = {20, 0, 360, 90}, .islandHeight = 90, .cornerRadius = 36, .topFillet = 16.92}},
        {"pinned with a measured content height",
         {.mode = Kind::pinned, .frames = frames(true), .expandedContentHeight = 140},
         {.surface = {20, 0, 360, 90}, .islandHeight = 140, .cornerRadius = 36, .topFillet = 16.92}},
    };
    for (const Case& row : cases) {
        const HUDSurfaceShape shape = Presentation::shape(row.inputs);
        EXPECT_EQ(shape.surface, row.shape.surface) << row.name;
        EXPECT_DOUBLE_EQ(shape.islandHeight, row.shape.islandHeight) << row.name;
        EXPECT_DOUBLE_EQ(shape.cornerRadius, row.shape.cornerRadius) << row.name;
        EXPECT_DOUBLE_EQ(shape.topCornerRadius, row.shape.topCornerRadius) << row.name;
        // Compared with a tolerance because the fillet is a product; the values in the table are
        // given to two decimals.
        EXPECT_NEAR(shape.topFillet, row.shape.topFillet, 0.005) << row.name;
        EXPECT_DOUBLE_EQ(shape.peekLipHeight, row.shape.peekLipHeight) << row.name;
    }
}

TEST(HUDSurfacePresentation, ThePublishedPeekGeometryNarrowsOnlyBesideAHousing) {
    // Without a housing the default geometry comes back, neither lip nor width override, even
    // though the event has lip text.
    EXPECT_EQ(Presentation::peekGeometry(peek(false, HUDKind::volume, true)), Presentation::PeekGeometry{});
    // 200 + 28 = 228, the same width as in the shape table, so the published geometry and the
    // drawn surface agree.
    EXPECT_EQ(Presentation::peekGeometry(peek(true, HUDKind::media, false)),
              (Presentation::PeekGeometry{.lipHeight = 0, .widthOverride = 228}));
    // Another kind with a lip gets the same 244 as the volume peek in the shape table.
    EXPECT_EQ(Presentation::peekGeometry(peek(true, HUDKind::appMessage, true)),
              (Presentation::PeekGeometry{.lipHeight = 26, .widthOverride = 244}));
    // Never wider than the peek frame: a housing beside a compact island as wide as the peek.
    HUDSurfaceInputs wide = peek(true, HUDKind::volume, false);
    // The compact island is now 320 wide, so any widening would pass the peek's own 320; the
    // override is dropped and the peek keeps its frame.
    wide.frames.compact = wide.frames.peek;
    EXPECT_EQ(Presentation::peekGeometry(wide), Presentation::PeekGeometry{});
    // No event: no lip, no narrowing.
    EXPECT_EQ(Presentation::peekGeometry(peek(true, std::nullopt, true)), Presentation::PeekGeometry{});
}

TEST(HUDSurfacePresentation, TheCollapsedIslandShowsItselfOnlyWithASignalOrWhileTheHoverIsAcknowledged) {
    struct Case {
        const char* name;
        HUDSurfaceInputs inputs;
        bool visible;
        double scale;
    };
    // An island that does not show itself waits at 0.96. Hovering makes it visible only if
    // hovering does not expand it, since the expansion is then the answer. The pulse to 1.07 needs
    // the compact mode and full motion, the default here; reduced motion and a peek stay at 1.
    // Hidden mode wins over a signal.
    const Case cases[] = {
        {"nothing to show", {.mode = Kind::compact}, false, 0.96},
        {"a signal", {.mode = Kind::compact, .compactHasSignal = true}, true, 1},
        {"hovered, hovering does not expand", {.mode = Kind::compact, .pointerHovering = true}, true, 1},
        {"hovered, hovering expands",
         {.mode = Kind::compact, .expandOnHover = true, .pointerHovering = true},
         false,
         0.96},
        {"the pulse at full motion", {.mode = Kind::compact, .compactHasSignal = true, .hoverPulse = true}, true, 1.07},
        {"the pulse at reduced motion",
         {.mode = Kind::compact,
          .compactHasSignal = true,
          .hoverPulse = true,
          .motion = ResolvedMotionBehavior::reduced},
         true,
         1},
        {"the pulse during a peek does not scale", {.mode = Kind::peek, .hoverPulse = true}, true, 1},
        {"hidden", {.mode = Kind::hidden, .compactHasSignal = true}, false, 0.96},
        {"expanded", {.mode = Kind::expanded}, true, 1},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(Presentation::isIslandVisible(row.inputs), row.visible) << row.name;
        EXPECT_DOUBLE_EQ(Presentation::islandScale(row.inputs), row.scale) << row.name;
    }
    // Depends on the mode and the hover setting, not on the pointer being there: the peek
    // acknowledges with pointerHovering left false.
    EXPECT_TRUE(Presentation::hoverAcknowledges({.mode = Kind::peek}));
    EXPECT_FALSE(Presentation::hoverAcknowledges({.mode = Kind::expanded}));
}

TEST(HUDSurfacePresentation, OnlyAMostlyUpwardSwipeOfMoreThan24PointsCollapsesTheOpenIsland) {
    struct Case {
        Kind mode;
        double dx;
        double dy;
        bool collapses;
    };
    // Negative dy is upward. The swipe must pass 24, so -25 collapses and -24 does not. It must
    // also be more upward than sideways: 10 across with 30 up counts, 40 across with 30 up does
    // not. A downward swipe does nothing, and in the compact and peek modes there is no open
    // island to close.
    const Case cases[] = {
        {Kind::expanded, 0, -25, true},  {Kind::pinned, 10, -30, true},  {Kind::expanded, 40, -30, false},
        {Kind::expanded, 0, -24, false}, {Kind::expanded, 0, 60, false}, {Kind::compact, 0, -60, false},
        {Kind::peek, 0, -60, false},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(Presentation::collapsesOnSwipe(row.mode, row.dx, row.dy), row.collapses)
            << static_cast<int>(row.mode) << " " << row.dx << "," << row.dy;
    }
}

}  // namespace
}  // namespace nimbrel
