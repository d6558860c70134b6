#pragma once

#include "core/display/Rect.h"

namespace nimbrel {

// Where the simulated person's pointer is, in global screen coordinates (points, y up).
struct SimulatedPointerState {
    Point location;

    bool operator==(const SimulatedPointerState&) const = default;
};

}  // namespace nimbrel
