/*
 * Builds the island's painter path from the measurements IslandOutline resolves, either as one
 * rounded rectangle or as a flat-topped body with a fillet strip laid over its top.
 */
#include "app/design/IslandShape.h"

#include "app/design/ContinuousRoundedRect.h"
#include "app/design/IslandOutline.h"

namespace nimbrel {
namespace {

// The fillet strip: an extra move, line, two quadratic curves (stored as cubics) and a line.
constexpr int filletElementCount = 10;

}  // namespace

QPainterPath IslandShape::path(const QRectF& rect) const {
    const IslandOutline outline =
        IslandOutline::resolve(rect.x(), rect.y(), rect.width(), rect.height(), bottomRadius, topFillet, topRadius);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.reserve(ContinuousRoundedRect::maximumElementCount + filletElementCount);
    const double top = outline.y;
    if (outline.form == IslandOutline::Form::roundedTop) {
        ContinuousRoundedRect::add(path, QRectF(outline.x, top, outline.width, outline.height), outline.topRadius,
                                   outline.bottomRadius);
        return path;
    }
    ContinuousRoundedRect::add(path, QRectF(outline.bodyX, top, outline.bodyWidth, outline.height), 0,
                               outline.bottomRadius);
    const double f = outline.fillet;
    if (f > 0) {
        const double bodyLeft = outline.bodyX;
        const double bodyRight = outline.bodyX + outline.bodyWidth;
        // With x and top at 0, width 100 and f = 6, the strip runs along the top from 0 to 100,
        // curves in to (94, 6), goes back to (6, 6) and curves out to (0, 0); each control point
        // sits at the body's top corner, which makes the curves concave.
        path.moveTo(outline.x, top);
        path.lineTo(outline.x + outline.width, top);
        path.quadTo(bodyRight, top, bodyRight, top + f);
        path.lineTo(bodyLeft, top + f);
        path.quadTo(bodyLeft, top, outline.x, top);
        path.closeSubpath();
    }
    return path;
}

}  // namespace nimbrel
