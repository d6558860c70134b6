/*
 * Decides from one set of inputs how a panel treats the pointer, the keyboard, its visibility and
 * its focus. The functions keep no state and touch no panel; the caller applies the returned plan.
 * Each visible mode works out one rectangle and uses it twice: to test the pointer now, and as the
 * area where a passive panel still takes a press.
 */
#include "app/overlay/OverlayInteractionPolicy.h"

#include "app/overlay/IslandGeometry.h"

namespace nimbrel::OverlayInteractionPolicy {

namespace {

using Mode = OverlayPanel::InteractionMode;
using Focus = OverlayPanelPlan::Focus;

Mode pointerWhen(bool onIsland) {
    return onIsland ? Mode::pointer : Mode::passive;
}

}  // namespace

Rect compactHitArea(const HUDFrames& frames, bool compactShowsContent) {
    if (!compactShowsContent) {
        return frames.quietEntryZone;
    }
    return IslandGeometry::grown(IslandGeometry::unionWith(frames.compact, frames.hoverBridge), 6, 2);
}

OverlayPanelPlan plan(const OverlayInteractionInputs& in) {
    switch (in.mode) {
    case HUDMode::Kind::hidden:
        return {.interactionMode = Mode::passive, .orderedIn = false, .focus = Focus::keep, .passiveInputArea = {}};
    case HUDMode::Kind::peek: {
        const Rect island = IslandGeometry::grown(in.peekGlobalRect, 4, 4);
        // Both tests must hold: the monitor's report and the pointer's own position. Either one
        // failing leaves the panel passive.
        return {.interactionMode = pointerWhen(in.pointerInside && island.contains(in.pointer)),
                .orderedIn = true,
                .focus = Focus::keep,
                .passiveInputArea = island};
    }
    case HUDMode::Kind::compact: {
        const Rect island = compactHitArea(in.frames, in.compactShowsContent);
        return {.interactionMode = pointerWhen(in.pointerInside && island.contains(in.pointer)),
                .orderedIn = true,
                .focus = Focus::resign,
                .passiveInputArea = island};
    }
    case HUDMode::Kind::expanded:
    case HUDMode::Kind::pinned: {
        const Rect island = IslandGeometry::grown(in.renderedExpandedGlobal, 4, 4);
        // Keyboard mode is decided before the pointer test, so the panel goes on taking keys while
        // the pointer is elsewhere.
        if (in.keyboardMode) {
            return {.interactionMode = Mode::keyboard,
                    .orderedIn = true,
                    .focus = Focus::take,
                    .passiveInputArea = island};
        }
        // pointerInside is not consulted for an open island; the position over the drawn rectangle
        // decides alone.
        return {.interactionMode = pointerWhen(island.contains(in.pointer)),
                .orderedIn = true,
                .focus = Focus::resign,
                .passiveInputArea = island};
    }
    }
    // Reached only when no case matches; the default plan is passive, ordered out and leaves the
    // focus alone.
    return {};
}

}  // namespace nimbrel::OverlayInteractionPolicy
