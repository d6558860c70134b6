#pragma once

#include "core/display/Rect.h"

namespace nimbrel {

// Splits the island's surface into a leading wing left of the camera housing, the housing itself and a
// trailing wing right of it. Both rectangles are panel-local (origin top-left, y down), as
// WindowFrameCalculator::topLeftLocalRect gives them; the wing rectangles of the metrics are relative to
// the surface's own top-left corner. Views place each wing centred in its rectangle; nothing goes in the
// gap. Lengths that are negative or NaN count as 0, and rectangles are standardised first.
struct NotchWingLayout {
    Rect surfaceRect;
    Rect notchLocal;
    double leadingOuterPadding = 0;
    double trailingOuterPadding = 0;
    double leadingCameraPadding = 0;
    double trailingCameraPadding = 0;

    struct Metrics {
        // The surface's size, never negative.
        Size size;
        Rect leading;
        Rect trailing;
        bool operator==(const Metrics&) const = default;
    };

    // The outer paddings are served before the camera paddings, so a narrow wing loses its camera
    // padding first; both wings keep to the camera's vertical extent within the surface.
    Metrics metrics() const;
};

}  // namespace nimbrel
