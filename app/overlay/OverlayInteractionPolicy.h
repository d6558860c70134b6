#pragma once

#include "core/display/HUDFrames.h"
#include "core/display/Rect.h"
#include "core/events/HUDMode.h"
#include "platform/overlay/OverlayPanel.h"

namespace nimbrel {

// What the island's panel should do for a mode: which input it takes, whether it is shown, and what
// becomes of the keyboard focus.
struct OverlayPanelPlan {
    enum class Focus {
        // The focus stays where it is.
        keep,
        // The panel gives the focus back if it has it.
        resign,
        // The panel takes the focus.
        take,
    };

    OverlayPanel::InteractionMode interactionMode = OverlayPanel::InteractionMode::passive;
    bool orderedIn = false;
    Focus focus = Focus::keep;
    // Where the panel takes a press even while passive: the island where the pointer would make it take
    // the pointer. A pointer put there without motion is seen only at its press, too late for the panel
    // to take that press otherwise. Empty for a hidden island.
    Rect passiveInputArea;

    bool operator==(const OverlayPanelPlan&) const = default;
};

// The state the plan is decided from.
struct OverlayInteractionInputs {
    HUDMode::Kind mode = HUDMode::Kind::hidden;
    // The island takes keyboard input.
    bool keyboardMode = false;
    // The pointer monitor reports the pointer inside the island.
    bool pointerInside = false;
    // The compact island shows content rather than its quiet form.
    bool compactShowsContent = false;
    // The pointer, in global points.
    Point pointer;
    HUDFrames frames;
    // The drawn peek and expanded island (OverlayLayoutModel).
    Rect peekGlobalRect;
    Rect renderedExpandedGlobal;
};

// Turns the island's mode into its panel's input behaviour: a hidden island lets everything through
// and is ordered out; a compact island or a peek takes the pointer only while it rests on the island;
// an open island takes the keyboard in keyboard mode and otherwise the pointer while it is over the
// drawn island.
namespace OverlayInteractionPolicy {

// Where a pointer inside the compact island is on it: the compact frame and the hover bridge grown by
// 6 and 2 while it shows content, else the quiet entry zone.
Rect compactHitArea(const HUDFrames& frames, bool compactShowsContent);

OverlayPanelPlan plan(const OverlayInteractionInputs& inputs);

}  // namespace OverlayInteractionPolicy

}  // namespace nimbrel
