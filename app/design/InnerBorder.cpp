/*
 * Draws a border that stays wholly within a rectangle by stroking a path moved inwards.
 */
#include "app/design/InnerBorder.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "app/design/ContinuousRoundedRect.h"
#include "app/design/QtColor.h"

namespace nimbrel {

void strokeInnerBorder(QPainter& painter, const QRectF& rect, double cornerRadius, const StrokeStyle& stroke) {
    const double inset = stroke.width / 2;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    // The radius shrinks with the inset so both curves stay concentric: radius 10 with a 1 pt line
    // gives 9.5. Half the shorter inner side is the upper limit.
    const double radius = std::clamp(cornerRadius - inset, 0.0, std::min(inner.width(), inner.height()) / 2);
    QPainterPath path;
    ContinuousRoundedRect::add(path, inner, radius, radius);
    QPen pen(toQColor(stroke.color), stroke.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(path, pen);
}

}  // namespace nimbrel
