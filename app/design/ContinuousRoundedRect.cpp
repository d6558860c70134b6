#include "app/design/ContinuousRoundedRect.h"

#include <algorithm>

#include <QPainterPath>
#include <QRectF>

namespace nimbrel::ContinuousRoundedRect {
namespace {

// How far along each edge a corner of radius r reaches, and where its two control points lie.
struct CornerReach {
    double extent = 0;   // from the corner to where the curve meets the straight edge
    double control = 0;  // from the corner to each control point, on the edge lines
};

CornerReach reach(double radius, double halfShorter) {
    if (!(radius > 0)) return {};
    const double extent = std::min(1.528 * radius, std::max(radius, halfShorter));
    // A cubic from (e,0) over (c,0) and (0,c) to (0,e) passes (e + 3c) / 8 from the corner in each axis
    // at its middle; a circle of radius r passes (1 − 1/√2) r, so c = (2.3431 r − e) / 3.
    return {extent, (2.3431457505076194 * radius - extent) / 3};
}

}  // namespace

void add(QPainterPath& path, const QRectF& rect, double topRadius, double bottomRadius) {
    const double w = rect.width();
    const double h = rect.height();
    if (!(w > 0) || !(h > 0)) return;
    const double halfShorter = std::min(w, h) * 0.5;
    const CornerReach top = reach(topRadius, halfShorter);
    const CornerReach bottom = reach(bottomRadius, halfShorter);
    const double left = rect.left();
    const double right = rect.right();
    const double upper = rect.top();
    const double lower = rect.bottom();

    path.moveTo(left + top.extent, upper);
    path.lineTo(right - top.extent, upper);
    if (top.extent > 0) {
        path.cubicTo(right - top.control, upper, right, upper + top.control, right, upper + top.extent);
    }
    path.lineTo(right, lower - bottom.extent);
    if (bottom.extent > 0) {
        path.cubicTo(right, lower - bottom.control, right - bottom.control, lower, right - bottom.extent, lower);
    }
    path.lineTo(left + bottom.extent, lower);
    if (bottom.extent > 0) {
        path.cubicTo(left + bottom.control, lower, left, lower - bottom.control, left, lower - bottom.extent);
    }
    path.lineTo(left, upper + top.extent);
    if (top.extent > 0) {
        path.cubicTo(left, upper + top.control, left + top.control, upper, left + top.extent, upper);
    }
    path.closeSubpath();
}

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    const double radius = std::min(rect.width(), rect.height()) / 2;
    add(path, rect, radius, radius);
    return path;
}

}  // namespace nimbrel::ContinuousRoundedRect
