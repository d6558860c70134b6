/*
 * Uses one capsule outline for both hit testing and painting, shrunk only when painted.
 */
#include "app/design/IslandCapsuleButton.h"

#include <QPainterPath>

#include "app/design/ContinuousRoundedRect.h"
#include "app/design/QtColor.h"

namespace nimbrel {

bool IslandCapsuleButton::hitButton(const QPoint& position) const {
    // Tests the unscaled capsule, so a press near the edge is not lost as the button shrinks.
    return ContinuousRoundedRect::capsule(QRectF(rect())).contains(QPointF(position));
}

void IslandCapsuleButton::paintCapsule(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF bounds = rect();
    const QPointF centre = bounds.center();
    // The transform remains on the painter afterwards, so content drawn next shrinks with the
    // capsule.
    painter.translate(centre);
    painter.scale(currentScale(), currentScale());
    painter.translate(-centre);
    painter.fillPath(ContinuousRoundedRect::capsule(bounds), toQColor(currentFill()));
}

}  // namespace nimbrel
