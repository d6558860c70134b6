/*
 * Paints a widget through a pose that setPose() replaces when it differs; the pose's downward
 * offset also extends the area the effect claims to draw in.
 */
#include "app/settings/WelcomeArrivalEffect.h"

#include <algorithm>

#include <QPainter>

namespace nimbrel {

void WelcomeArrivalEffect::setPose(const WelcomeArrival::Pose& pose) {
    if (pose == pose_) {
        return;
    }
    pose_ = pose;
    // The bounding rectangle depends on the offset, so it is renewed along with the repaint.
    updateBoundingRect();
    update();
}

QRectF WelcomeArrivalEffect::boundingRectFor(const QRectF& rect) const {
    return rect.adjusted(0, 0, 0, std::max(0.0, pose_.offsetY));
}

void WelcomeArrivalEffect::draw(QPainter* painter) {
    if (pose_.opacity <= 0) {
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QRectF area(offset, source.deviceIndependentSize());
    painter->save();
    painter->setOpacity(painter->opacity() * pose_.opacity);
    // Moving the origin to the centre before scaling keeps the part centred while it grows.
    painter->translate(area.center() + QPointF(0, pose_.offsetY));
    painter->scale(pose_.scale, pose_.scale);
    painter->translate(-area.center());
    painter->drawPixmap(area.topLeft(), source);
    painter->restore();
}

}  // namespace nimbrel
