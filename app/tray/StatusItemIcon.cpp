#include "app/tray/StatusItemIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace nimbrel {

namespace {

constexpr double statusIconSide = 18.0;
constexpr double statusIconRadius = 6.6;
constexpr double statusIconLineWidth = 2.1;
constexpr double statusIconRimWidth = 1.0;

QPixmap statusIconPixmap(double pixelRatio) {
    const int side = static_cast<int>(statusIconSide * pixelRatio);
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    // The centre lies 3.4 below the middle (y grows downwards here); angles turn counter-clockwise
    // from the right, as Qt's arcs do.
    const QPointF centre(statusIconSide / 2, statusIconSide / 2 + 3.4);
    const QRectF circle(centre.x() - statusIconRadius, centre.y() - statusIconRadius, 2 * statusIconRadius,
                        2 * statusIconRadius);
    QPainterPath arcs;
    arcs.arcMoveTo(circle, 26);
    arcs.arcTo(circle, 26, 48);
    arcs.arcMoveTo(circle, 106);
    arcs.arcTo(circle, 106, 48);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dark rim a point wide on each side: the light arcs stand out on a light tray by it, and on a
    // dark one by themselves.
    painter.setPen(
        QPen(QColor(0, 0, 0, 225), statusIconLineWidth + 2 * statusIconRimWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arcs);
    painter.setPen(QPen(Qt::white, statusIconLineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arcs);
    return pixmap;
}

}  // namespace

QIcon statusItemIcon() {
    QIcon icon;
    icon.addPixmap(statusIconPixmap(1));
    icon.addPixmap(statusIconPixmap(2));
    return icon;
}

}  // namespace nimbrel
