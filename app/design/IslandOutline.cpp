/*
 * Fits the wanted radii into one rectangle: the limited top radius picks the form, and each form
 * then limits the remaining measurements by the space it leaves.
 */
#include "app/design/IslandOutline.h"

#include <algorithm>

namespace nimbrel {
namespace {

// At least 0, and 0 for NaN (std::max would keep a NaN in its first argument).
double nonNegative(double value) {
    return value > 0 ? value : 0;
}

}  // namespace

IslandOutline IslandOutline::resolve(double x, double y, double width, double height, double bottomRadius,
                                     double topFillet, double topRadius) {
    IslandOutline outline;
    outline.x = x;
    outline.y = y;
    outline.width = nonNegative(width);
    outline.height = nonNegative(height);
    bottomRadius = nonNegative(bottomRadius);
    topFillet = nonNegative(topFillet);
    topRadius = nonNegative(topRadius);

    const double w = outline.width;
    const double h = outline.height;
    const double halfShorter = std::min(w, h) * 0.5;
    const double rTop = std::min(halfShorter, topRadius);
    if (rTop > 0.5) {
        outline.form = Form::roundedTop;
        outline.topRadius = rTop;
        outline.bottomRadius = std::min(halfShorter, bottomRadius);
        outline.bodyX = x;
        outline.bodyWidth = w;
        return outline;
    }
    outline.form = Form::flatTop;
    // At 200 by 32 with a wanted fillet of 20, f is min(16, 50, 20) = 16 and the body runs 168
    // wide from x + 16.
    const double f = std::min(h * 0.5, std::min(w * 0.25, topFillet));
    outline.fillet = f;
    outline.bodyX = x + f;
    outline.bodyWidth = nonNegative(w - 2 * f);
    // The limit uses the narrowed body, not the full width, so the two bottom corners cannot
    // overlap below the fillets.
    outline.bottomRadius = std::min(std::min(outline.bodyWidth, h) * 0.5, bottomRadius);
    return outline;
}

}  // namespace nimbrel
