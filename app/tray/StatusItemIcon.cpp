#include "app/tray/StatusItemIcon.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace nimbrel {

namespace {

// The pixel sides the picture is drawn at: the trays' own (16, 22, 24, 32 and 48) and those doubled.
constexpr int pictureSides[] = {16, 18, 22, 24, 32, 36, 44, 48, 64, 96};

// The picture `side` pixels square: a screen wider than tall, light with a dark edge a pixel wide, and
// the island, a dark capsule about half as wide as the screen, a pixel or two under the middle of its
// top edge. Straight edges lie on whole pixels.
QPixmap statusIconPixmap(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    const double height = std::round((side - 2) * 0.66);
    const double top = std::round((side - height) / 2);
    // The edge's line runs through the middle of the outermost pixels.
    const QRectF screen(0.5, top + 0.5, side - 1, height);
    const double radius = std::max(1.5, side / 10.0);
    QPainterPath outline;
    outline.addRoundedRect(screen, radius, radius);
    const double islandHeight = std::max(3.0, std::round(height * 0.25));
    const double islandWidth = std::round((side - 2) * 0.56);
    const double gap = std::max(1.0, std::round(side / 16.0));
    const QRectF island(std::round((side - islandWidth) / 2), top + 1 + gap, islandWidth, islandHeight);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 225), 1));
    painter.setBrush(QColor(0xf4, 0xf4, 0xf4));
    painter.drawPath(outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(island, islandHeight / 2, islandHeight / 2);
    return pixmap;
}

}  // namespace

QIcon statusItemIcon() {
    QIcon icon;
    for (const int side : pictureSides) {
        icon.addPixmap(statusIconPixmap(side));
    }
    return icon;
}

}  // namespace nimbrel
