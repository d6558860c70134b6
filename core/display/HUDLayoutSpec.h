#pragma once

#include "core/display/Rect.h"

namespace nimbrel {

// The island's design sizes, in points.
struct HUDLayoutSpec {
    static constexpr double minSizeScale = 0.8;
    static constexpr double maxSizeScale = 1.6;

    // Width added on each side of the camera housing by the compact island.
    double compactShoulderWidth = 0;
    // Height added below the camera housing by the compact island.
    double compactLipHeight = 0;
    // The compact capsule on a display without a housing.
    Size noNotchCompactSize;
    // Width added on each side of the housing by the peek.
    double notchedTransientShoulderWidth = 0;
    // The peek on a display without a housing.
    Size noNotchPeekSize;
    Size expandedContentSize;
    // Minimum depth of the panel window below the island's top edge, before scaling.
    double expandedReserveHeight = 0;
    // Minimum distance between the island and the display's left and right edges.
    double horizontalMargin = 0;
    // The user's size factor; the calculator clamps it to minSizeScale...maxSizeScale.
    double sizeScale = 1;

    bool operator==(const HUDLayoutSpec&) const = default;
};

}  // namespace nimbrel
