#include "app/overlay/IslandLayoutSpec.h"

#include "core/display/WindowFrameCalculator.h"

namespace nimbrel {

HUDLayoutSpec islandLayoutSpec(double sizeScale) {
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

HUDFrames islandFrames(const DisplaySnapshot& display, double sizeScale) {
    return WindowFrameCalculator::frames(display, islandLayoutSpec(sizeScale));
}

}  // namespace nimbrel
