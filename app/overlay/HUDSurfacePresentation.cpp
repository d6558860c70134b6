/*
 * Computes the island's look from plain inputs and keeps no state. Frames are first moved into the
 * panel's top-left space, then each mode picks its rectangle, height and radii. The peek's width
 * and lip both hang on the same narrowing test, and `shape` and `peekGeometry` use the same
 * helpers, so the drawn peek and the published one agree. The scale follows from visibility, which
 * in turn uses the hover rule.
 */
#include "app/overlay/HUDSurfacePresentation.h"

#include <algorithm>
#include <cmath>

#include "core/display/WindowFrameCalculator.h"

namespace nimbrel::HUDSurfacePresentation {
namespace {

using Kind = HUDMode::Kind;

Rect local(const Rect& rect, const HUDFrames& frames) {
    return WindowFrameCalculator::topLeftLocalRect(rect, frames.panel);
}

bool isNotched(const HUDSurfaceInputs& inputs) {
    return inputs.frames.obstruction.cameraHousing().has_value();
}

// A notched peek with an active event narrows to the compact width plus its kind's widening.
bool narrowsPeek(const HUDSurfaceInputs& inputs) {
    return inputs.mode == Kind::peek && isNotched(inputs) && inputs.activeKind.has_value();
}

Rect peekLocalRect(const HUDSurfaceInputs& inputs) {
    const Rect base = local(inputs.frames.peek, inputs.frames);
    if (!narrowsPeek(inputs)) return base;
    // With a compact width of 200, a timer peek gets 200 + 32 = 232, or 220 if the peek frame is
    // only 220 wide. It stays centred on the peek frame.
    const double width =
        std::min(local(inputs.frames.compact, inputs.frames).width + peekWidening(*inputs.activeKind), base.width);
    return {base.midX() - width / 2, base.y, width, base.height};
}

// A peek that is not narrowed has no lip, even if its event has lip text.
double peekLipHeight(const HUDSurfaceInputs& inputs) {
    return narrowsPeek(inputs) && inputs.activeEventHasLipText ? lipHeight : 0;
}

double cornerRadius(const HUDSurfaceInputs& inputs, double lip) {
    switch (inputs.mode) {
    case Kind::hidden:
    case Kind::compact:
        return 13;
    case Kind::expanded:
    case Kind::pinned:
        return 36;
    case Kind::peek:
        if (!isNotched(inputs)) return 22;
        // A notched peek without a lip keeps the compact island's 13; the lip rounds it to 16.
        return lip > 0 ? 16 : 13;
    }
    return 13;
}

}  // namespace

bool compactHasSignal(const CompactSignalInputs& inputs) {
    switch (inputs.idleContent) {
    case IdleContent::nothing:
        return false;
    case IdleContent::timer:
        return inputs.timerIsRunning;
    case IdleContent::nowPlaying:
        return inputs.mediaIsPresent && !inputs.mediaIsSuppressedBySourceApp;
    case IdleContent::lastEvent:
    case IdleContent::calendar:
    case IdleContent::duo:
    case IdleContent::adaptivePlayback:
        // These choices count as a signal by themselves; no hub is asked whether it has something
        // to show.
        return true;
    }
    return false;
}

IslandContent content(HUDMode::Kind mode) {
    switch (mode) {
    case Kind::hidden:
        return IslandContent::nothing;
    case Kind::compact:
        return IslandContent::ribbon;
    case Kind::peek:
        return IslandContent::peekCard;
    case Kind::expanded:
    case Kind::pinned:
        return IslandContent::expandedView;
    }
    return IslandContent::nothing;
}

double peekWidening(HUDKind kind) {
    switch (kind) {
    case HUDKind::timer:
        return 32;
    case HUDKind::media:
        return 28;
    default:
        return 44;
    }
}

double topFillet(double radius) {
    // Radius 13 gives 6.11 and 36 gives 16.92; radius 6 would give 2.82 and is raised to 3, radius
    // 40 would give 18.8 and is cut to 17.
    return std::min(17.0, std::max(3.0, 0.47 * radius));
}

bool hoverAcknowledges(const HUDSurfaceInputs& inputs) {
    return !inputs.expandOnHover && (inputs.mode == Kind::peek || inputs.mode == Kind::compact);
}

bool isIslandVisible(const HUDSurfaceInputs& inputs) {
    switch (inputs.mode) {
    case Kind::hidden:
        return false;
    case Kind::compact:
        // Without a signal the compact island appears only under the pointer, and only while
        // hovering does not itself expand it.
        return inputs.compactHasSignal || (inputs.pointerHovering && hoverAcknowledges(inputs));
    case Kind::peek:
    case Kind::expanded:
    case Kind::pinned:
        return true;
    }
    return false;
}

double islandScale(const HUDSurfaceInputs& inputs) {
    // An invisible island rests slightly small, so it grows to full size as it fades in.
    if (!isIslandVisible(inputs)) return invisibleScale;
    // Hovering over a peek is acknowledged too, but only the compact island swells.
    const bool pulses = inputs.mode == Kind::compact && inputs.motion == ResolvedMotionBehavior::full &&
                        inputs.hoverPulse;
    return pulses ? pulseScale : 1;
}

HUDSurfaceShape shape(const HUDSurfaceInputs& inputs) {
    HUDSurfaceShape result;
    const Rect compact = local(inputs.frames.compact, inputs.frames);
    switch (inputs.mode) {
    case Kind::hidden:
    case Kind::compact:
        result.surface = compact;
        result.islandHeight = compact.height;
        break;
    case Kind::peek:
        result.peekLipHeight = peekLipHeight(inputs);
        result.surface = peekLocalRect(inputs);
        // The height includes the lip while `surface` does not: a 32-point peek with a lip is 58
        // high, and its surface stays 32.
        result.islandHeight = local(inputs.frames.peek, inputs.frames).height + result.peekLipHeight;
        break;
    case Kind::expanded:
    case Kind::pinned: {
        const Rect expanded = local(inputs.frames.expanded, inputs.frames);
        result.surface = expanded;
        // Zero, the input's default, means no usable content height, so the frame's own height
        // stands in.
        result.islandHeight = inputs.expandedContentHeight > 0 ? inputs.expandedContentHeight : expanded.height;
        break;
    }
    }
    result.cornerRadius = cornerRadius(inputs, result.peekLipHeight);
    result.topCornerRadius = inputs.mode == Kind::peek && !isNotched(inputs) ? 22 : 0;
    result.topFillet = topFillet(result.cornerRadius);
    return result;
}

PeekGeometry peekGeometry(const HUDSurfaceInputs& inputs) {
    const double width = peekLocalRect(inputs).width;
    const double full = local(inputs.frames.peek, inputs.frames).width;
    // An override is given only for a real narrowing: 232 within a 360 frame gives 232, while
    // equal widths give none.
    return {.lipHeight = peekLipHeight(inputs), .widthOverride = full > width ? std::optional(width) : std::nullopt};
}

bool collapsesOnSwipe(HUDMode::Kind mode, double translationX, double translationY) {
    if (mode != Kind::expanded && mode != Kind::pinned) return false;
    // (5, -30) collapses; (5, -24) does not, since the distance must exceed 24, nor does (-40,
    // -30), which is more sideways than upward.
    return std::abs(translationY) > std::abs(translationX) && translationY < -collapseSwipeDistance;
}

}  // namespace nimbrel::HUDSurfacePresentation
