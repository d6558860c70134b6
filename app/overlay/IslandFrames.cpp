#include "app/overlay/IslandFrames.h"

#include "core/display/WindowFrameCalculator.h"

namespace nimbrel {

HUDFrames islandFrames(const DisplaySnapshot& display, double sizeScale) {
    return WindowFrameCalculator::frames(display, HUDDesignSizes::island(sizeScale));
}

}  // namespace nimbrel
