/*
 * Converts between Qt's coordinates and global points by shifting x by the primary screen's left
 * edge and mirroring y about its bottom edge.
 */
#include "platform/screens/ScreenSpace.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace nimbrel {

ScreenSpace ScreenSpace::current() {
    const QScreen* const primary = QGuiApplication::primaryScreen();
    return ScreenSpace(primary != nullptr ? primary->geometry() : QRect());
}

Rect ScreenSpace::toGlobal(const QRectF& qtRect) const {
    // Mirroring swaps the edges, so Qt's bottom edge gives the global y: with a primary bottom of
    // 1080, a rectangle from 100 to 300 gets y = 780.
    return {qtRect.x() - primary_.x(), primaryBottom() - qtRect.bottom(), qtRect.width(), qtRect.height()};
}

Point ScreenSpace::toGlobal(const QPointF& qtPoint) const {
    return {qtPoint.x() - primary_.x(), primaryBottom() - qtPoint.y()};
}

QRectF ScreenSpace::toQt(const Rect& globalRect) const {
    return {globalRect.x + primary_.x(), primaryBottom() - globalRect.maxY(), globalRect.width, globalRect.height};
}

QPointF ScreenSpace::toQt(const Point& globalPoint) const {
    return {globalPoint.x + primary_.x(), primaryBottom() - globalPoint.y};
}

QRect ScreenSpace::toQtPixels(const Rect& globalRect) const {
    const QRectF exact = toQt(globalRect);
    // Rounds the edges outwards, not the size: left 10.5 with width 10 becomes 10 to 21, width 11,
    // where 10 would cut off the right end.
    const double left = std::floor(exact.left());
    const double top = std::floor(exact.top());
    const double right = std::ceil(exact.right());
    const double bottom = std::ceil(exact.bottom());
    return {int(left), int(top), int(right - left), int(bottom - top)};
}

}  // namespace nimbrel
