/*
 * Paints one frame of the mark from a given lead spoke, keeping no state; every length follows
 * from the square's width.
 */
#include "app/design/ProgressMark.h"

#include <cmath>
#include <numbers>

#include <QPainter>

#include "app/design/ProgressMarkMotion.h"

namespace nimbrel {

void paintProgressMark(QPainter& painter, const QRectF& square, const QColor& color, int leadSpoke) {
    constexpr int spokeCount = ProgressMarkMotion::spokeCount;
    const double side = square.width();
    const QPointF centre = square.center();
    QColor spoke = color;
    const double alpha = color.alphaF();
    for (int index = 0; index < spokeCount; ++index) {
        const double angle = 2 * std::numbers::pi * index / spokeCount;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        // Adding spokeCount keeps the remainder from going negative: lead 1 and index 6 give (1 -
        // 6 + 8) % 8 = 3 places behind.
        const int behindLead = (leadSpoke - index + spokeCount) % spokeCount;
        // The faintest spoke, 7 of 8 behind, keeps 1 - 0.8 * 7 / 8 = 0.3 of the colour's alpha.
        spoke.setAlphaF(static_cast<float>(alpha * (1.0 - 0.8 * behindLead / spokeCount)));
        painter.setPen(QPen(spoke, side / 8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + direction * side * 0.22, centre + direction * side * 0.45);
    }
}

}  // namespace nimbrel
