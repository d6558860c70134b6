/*
 * Passes the display's snapshot and the size-scaled island spec to the shared frame calculator.
 */
#include "app/overlay/IslandLayoutSpec.h"

#include "core/display/WindowFrameCalculator.h"

namespace nimbrel {

HUDFrames islandFrames(const DisplaySnapshot& display, double sizeScale) {
    return WindowFrameCalculator::frames(display, HUDLayoutSpec::island(sizeScale));
}

}  // namespace nimbrel
