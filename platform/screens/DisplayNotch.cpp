/*
 * Writes a housing's geometry into a display snapshot, in coordinates where y grows upwards.
 */
#include "platform/screens/DisplayNotch.h"

#include <algorithm>

namespace nimbrel {

void DisplayNotch::applyTo(DisplaySnapshot& snapshot) const {
    const Rect& frame = snapshot.frame;
    const double top = frame.maxY();
    const double bottom = top - height;
    // In a frame from x = 0 to 1000, a width of 200 gives edges 400 and 600; a width of 1200 is
    // clamped to 0 and 1000.
    const double housingLeft = std::clamp(frame.midX() - width / 2, frame.minX(), frame.maxX());
    const double housingRight = std::clamp(frame.midX() + width / 2, frame.minX(), frame.maxX());
    snapshot.safeAreaTopInset = height;
    snapshot.auxiliaryTopLeft = Rect::fromEdges(frame.minX(), bottom, housingLeft, top);
    snapshot.auxiliaryTopRight = Rect::fromEdges(housingRight, bottom, frame.maxX(), top);
}

}  // namespace nimbrel
