/*
 * Draws a widget's content faded and scaled about an anchor. The setters store the new values and
 * request a repaint only on a real change; draw then takes the direct path or goes through a
 * pixmap.
 */
#include "app/overlay/IslandContentEffect.h"

#include <algorithm>

#include <QPainter>
#include <QPixmap>

namespace nimbrel {
namespace {

// QTransform applies the last call first: the anchor moves to the origin, is scaled there and
// moves back. With scale 2 and anchor (10, 0), the point (15, 0) lands on (20, 0).
QTransform scaledAbout(double scale, QPointF anchor) {
    QTransform transform;
    transform.translate(anchor.x(), anchor.y());
    transform.scale(scale, scale);
    transform.translate(-anchor.x(), -anchor.y());
    return transform;
}

}  // namespace

IslandContentEffect::IslandContentEffect(QObject* parent) : QGraphicsEffect(parent) {}

void IslandContentEffect::setOpacity(double opacity) {
    // Clamping before the comparison means that 1.2 after 1 counts as no change.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

void IslandContentEffect::setScale(double scale, QPointF anchor) {
    if (scale == scale_ && anchor == anchor_) return;
    scale_ = scale;
    anchor_ = anchor;
    // boundingRectFor depends on scale and anchor, so Qt must be told before the repaint.
    updateBoundingRect();
    update();
}

QRectF IslandContentEffect::boundingRectFor(const QRectF& rect) const {
    // A swelling content reaches beyond its own rectangle.
    return rect.united(scaledAbout(scale_, anchor_).mapRect(rect));
}

void IslandContentEffect::draw(QPainter* painter) {
    if (opacity_ <= 0) return;
    if (opacity_ >= 1 && scale_ == 1) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, scale_ != 1);
    // Combining with the painter's transform keeps the content's position; replacing it would lose
    // that.
    painter->setTransform(scaledAbout(scale_, anchor_), true);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

}  // namespace nimbrel
