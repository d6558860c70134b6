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
        return {.interactionMode = Mode::passive, .orderedIn = false, .focus = Focus::keep};
    case HUDMode::Kind::peek:
        return {.interactionMode = pointerWhen(in.pointerInside &&
                                               IslandGeometry::grown(in.peekGlobalRect, 4, 4).contains(in.pointer)),
                .orderedIn = true,
                .focus = Focus::keep};
    case HUDMode::Kind::compact:
        return {.interactionMode = pointerWhen(in.pointerInside &&
                                               compactHitArea(in.frames, in.compactShowsContent).contains(in.pointer)),
                .orderedIn = true,
                .focus = Focus::resign};
    case HUDMode::Kind::expanded:
    case HUDMode::Kind::pinned:
        if (in.keyboardMode) {
            return {.interactionMode = Mode::keyboard, .orderedIn = true, .focus = Focus::take};
        }
        return {
            .interactionMode = pointerWhen(IslandGeometry::grown(in.renderedExpandedGlobal, 4, 4).contains(in.pointer)),
            .orderedIn = true,
            .focus = Focus::resign};
    }
    return {};
}

}  // namespace nimbrel::OverlayInteractionPolicy
