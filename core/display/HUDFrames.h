#pragma once

#include <optional>

#include "core/display/Rect.h"
#include "core/display/TopObstruction.h"

namespace nimbrel {

// The island's rectangles on one display, in global screen coordinates.
struct HUDFrames {
    // The display's overlay panel window.
    Rect panel;
    // The resting island.
    Rect compact;
    // The island while it shows an event briefly.
    Rect peek;
    Rect expanded;
    TopObstruction obstruction = TopObstruction::none();
    // The horizontal centre of every island shape.
    double anchorMidX = 0;
    // How far island content stays below the display's top edge.
    double contentTopInset = 0;
    // The area at the top edge in which the pointer enters the island while it shows nothing.
    Rect quietEntryZone;
    // On a display without a housing, the strip from the top edge down to the compact capsule.
    std::optional<Rect> hoverBridge;

    bool operator==(const HUDFrames&) const = default;
};

}  // namespace nimbrel
