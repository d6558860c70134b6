/*
 * Cuts the surface's width at the camera housing's two edges and gives each wing what its paddings
 * leave. Both edges are clamped so that 0 <= leadingWidth <= trailingStart <= width, which keeps
 * the widths from going negative even when the housing lies partly or wholly off the surface. The
 * housing's vertical extent, clamped the same way, is the band both wings share.
 */
#include "app/overlay/NotchWingLayout.h"

#include <algorithm>

namespace nimbrel {
namespace {

// A length that is negative or NaN counts as 0.
double nonNegative(double value) {
    return value > 0 ? value : 0;
}

// 0 for a non-positive (or NaN) value, else the smaller of it and `most`.
double clampedPadding(double value, double most) {
    return value > 0 ? std::min(value, nonNegative(most)) : 0;
}

// Negative widths and heights turned into positive ones, the origin moved with them.
Rect standardised(const Rect& rect) {
    Rect result = rect;
    if (result.width < 0) {
        result.x += result.width;
        result.width = -result.width;
    }
    if (result.height < 0) {
        result.y += result.height;
        result.height = -result.height;
    }
    return result;
}

}  // namespace

NotchWingLayout::Metrics NotchWingLayout::metrics() const {
    const Rect surface = standardised(surfaceRect);
    const Rect notch = standardised(notchLocal);
    const double width = nonNegative(surface.width);
    const double height = nonNegative(surface.height);

    // A surface that starts at x 100 and is 400 wide, with a housing from 250 to 350, gives a
    // leading width of 150, a trailing start of 250 and a trailing width of 150.
    const double leadingWidth = std::min(width, nonNegative(notch.minX() - surface.minX()));
    const double trailingStart = std::min(width, std::max(leadingWidth, nonNegative(notch.maxX() - surface.minX())));
    const double trailingWidth = nonNegative(width - trailingStart);

    const double bandTop = std::min(height, nonNegative(notch.minY() - surface.minY()));
    const double bandBottom = std::min(height, std::max(bandTop, nonNegative(notch.maxY() - surface.minY())));
    const double bandHeight = nonNegative(bandBottom - bandTop);

    const double leadingOuter = clampedPadding(leadingOuterPadding, leadingWidth);
    // In a wing 10 wide, with an outer padding of 8 and a camera padding of 6, the camera side
    // gets 2 and the wing's rectangle has no width left.
    const double leadingCamera = clampedPadding(leadingCameraPadding, leadingWidth - leadingOuter);
    const double trailingOuter = clampedPadding(trailingOuterPadding, trailingWidth);
    const double trailingCamera = clampedPadding(trailingCameraPadding, trailingWidth - trailingOuter);

    return Metrics{
        .size = {width, height},
        .leading = {leadingOuter, bandTop, nonNegative(leadingWidth - leadingOuter - leadingCamera), bandHeight},
        .trailing = {trailingStart + trailingCamera, bandTop,
                     nonNegative(trailingWidth - trailingOuter - trailingCamera), bandHeight},
    };
}

}  // namespace nimbrel
