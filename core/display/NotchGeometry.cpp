#include "core/display/NotchGeometry.h"

#include <cmath>

namespace nimbrel {

namespace {

// How far an auxiliary area's top may sit from the display's top edge.
constexpr double topEdgeTolerance = 1;
// How far an auxiliary area's height may differ from the safe-area inset.
constexpr double heightTolerance = 3;
// The range of widths a camera housing may have.
constexpr double minimumHousingWidth = 40;
constexpr double maximumHousingWidth = 600;

bool sitsAtTopEdge(const Rect& area, double top, double inset) {
    return !area.isEmpty() && std::abs(area.maxY() - top) <= topEdgeTolerance &&
           std::abs(area.height - inset) <= heightTolerance;
}

}  // namespace

TopObstruction NotchGeometry::obstruction(const DisplaySnapshot& snapshot) {
    const double inset = snapshot.safeAreaTopInset;
    if (!(inset > 0) || !snapshot.auxiliaryTopLeft || !snapshot.auxiliaryTopRight) {
        return TopObstruction::none();
    }
    const Rect& left = *snapshot.auxiliaryTopLeft;
    const Rect& right = *snapshot.auxiliaryTopRight;
    const double top = snapshot.frame.maxY();
    if (!sitsAtTopEdge(left, top, inset) || !sitsAtTopEdge(right, top, inset)) {
        return TopObstruction::none();
    }
    const double gap = right.minX() - left.maxX();
    if (!(gap >= minimumHousingWidth && gap <= maximumHousingWidth)) {
        return TopObstruction::none();
    }
    return TopObstruction::camera({left.maxX(), top - inset, gap, inset});
}

}  // namespace nimbrel
