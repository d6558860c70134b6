#pragma once

#include "core/display/DisplaySnapshot.h"

namespace nimbrel {

// A camera housing cut into the top edge of a display, centred on it, in points.
struct DisplayNotch {
    double width = 0;
    double height = 0;

    // Gives the display the geometry a notched display reports: a safe-area top inset of the housing's
    // height, and the two strips of that height left and right of the housing as its auxiliary top
    // areas (a strip is empty where the housing reaches the display's edge).
    void applyTo(DisplaySnapshot& snapshot) const;

    bool operator==(const DisplayNotch&) const = default;
};

}  // namespace nimbrel
