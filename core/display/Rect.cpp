/*
 * Derives new rectangles from the edges of existing ones and leaves the operands unchanged.
 */
#include "core/display/Rect.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

Rect Rect::unionWith(const Rect& other) const {
    return fromEdges(std::min(minX(), other.minX()), std::min(minY(), other.minY()), std::max(maxX(), other.maxX()),
                     std::max(maxY(), other.maxY()));
}

Rect Rect::insetBy(double dx, double dy) const {
    const double newWidth = width - 2 * dx;
    const double newHeight = height - 2 * dy;
    // Each axis collapses on its own: x 0, width 10 and dx 6 give newWidth -2, so x becomes the
    // centre 5 and the width 0.
    return {newWidth >= 0 ? x + dx : midX(), newHeight >= 0 ? y + dy : midY(), std::max(0.0, newWidth),
            std::max(0.0, newHeight)};
}

Rect Rect::integral() const {
    return fromEdges(std::floor(minX()), std::floor(minY()), std::ceil(maxX()), std::ceil(maxY()));
}

}  // namespace nimbrel
