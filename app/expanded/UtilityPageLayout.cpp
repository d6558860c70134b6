/*
 * Computes the horizontal span of a page's content, with equal insets on both sides. With a cap of
 * 40, a width of 100 gives an inset of 25 and a content width of 50, while 400 gives 40 and 320.
 */
#include "app/expanded/UtilityPageLayout.h"

#include <algorithm>
#include <cmath>

#include "app/design/ContentScale.h"

namespace nimbrel::UtilityPageLayout {

Rect contentRect(double surfaceWidth, double sizeScale) {
    const double width = std::isfinite(surfaceWidth) && surfaceWidth > 0 ? surfaceWidth : 0;
    const double cap = std::isfinite(sizeScale) ? 40 * contentScale(sizeScale) : 40;
    const double inset = std::min(0.25 * width, cap);
    return {inset, 0, std::max(width - 2 * inset, 0.0), 0};
}

}  // namespace nimbrel::UtilityPageLayout
