#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

#include "core/display/Rect.h"

namespace nimbrel {

// The one conversion between Qt's global coordinates (origin at the top-left corner of the virtual
// desktop, y down, device-independent pixels) and the program's global points (origin at the
// bottom-left corner of the primary screen, y up). A point is one device-independent pixel, so only the
// origin and the direction of y change. Everything that hands geometry across the window-system
// boundary (the panels, the screen list, the pointer) converts here.
class ScreenSpace {
public:
    // For a desktop whose primary screen has `primaryGeometry` in Qt's coordinates.
    explicit ScreenSpace(const QRect& primaryGeometry) : primary_(primaryGeometry) {}
    // The desktop as Qt knows it now: its primary screen, or an empty one when there is no screen (all
    // conversions then keep x and mirror y about 0).
    static ScreenSpace current();

    Rect toGlobal(const QRectF& qtRect) const;
    Point toGlobal(const QPointF& qtPoint) const;
    QRectF toQt(const Rect& globalRect) const;
    QPointF toQt(const Point& globalPoint) const;
    // The smallest rectangle of whole device-independent pixels that holds the global rectangle: what
    // a window can stand on.
    QRect toQtPixels(const Rect& globalRect) const;

private:
    // The bottom edge of the primary screen in Qt's coordinates: y = 0 in global points.
    double primaryBottom() const { return double(primary_.y()) + primary_.height(); }

    QRect primary_;
};

}  // namespace nimbrel
