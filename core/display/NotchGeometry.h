#pragma once

#include "core/display/DisplaySnapshot.h"
#include "core/display/TopObstruction.h"

namespace nimbrel {

// Finds the camera housing at the top of a display.
class NotchGeometry {
public:
    // The strip between the two auxiliary areas, from the top edge down by the safe-area inset, when
    // the display's geometry looks like a camera housing; none otherwise.
    static TopObstruction obstruction(const DisplaySnapshot& snapshot);
};

}  // namespace nimbrel
