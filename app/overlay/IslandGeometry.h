#pragma once

#include <optional>

#include "core/display/Rect.h"

namespace nimbrel {

// Small rules of the island's geometry shared by the overlay's decisions.
namespace IslandGeometry {

// A length or radius as the island's arithmetic takes it: NaN and negative values are 0, so that no
// min or max downstream ever sees them.
double nonNegativeLength(double length);

// The rectangle grown by `dx` on the left and on the right and by `dy` at the top and at the bottom.
inline Rect grown(const Rect& rect, double dx, double dy) {
    return rect.insetBy(-dx, -dy);
}

// The union of a rectangle and one that may be absent (then it is the rectangle itself).
inline Rect unionWith(const Rect& rect, const std::optional<Rect>& other) {
    return other ? rect.unionWith(*other) : rect;
}

}  // namespace IslandGeometry

}  // namespace nimbrel
