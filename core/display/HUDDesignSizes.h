#pragma once

#include "core/display/Rect.h"

namespace nimbrel {

// The island's design sizes, in points.
struct HUDDesignSizes {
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

    // The island's design sizes on every display; only the user's size factor varies.
    static HUDDesignSizes island(double sizeScale);

    bool operator==(const HUDDesignSizes&) const = default;
};

inline HUDDesignSizes HUDDesignSizes::island(double sizeScale) {
    return {
        .compactShoulderWidth = 36,
        .compactLipHeight = 0,
        .noNotchCompactSize = {210, 26},
        .notchedTransientShoulderWidth = 76,
        .noNotchPeekSize = {280, 34},
        .expandedContentSize = {360, 164},
        .expandedReserveHeight = 420,
        .horizontalMargin = 16,
        .sizeScale = sizeScale,
    };
}

}  // namespace nimbrel
