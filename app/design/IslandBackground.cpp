/*
 * Builds the island's outline once and uses it for both fill and rim, so the two edges coincide.
 * The bottom radius also sets the fillet size, and the contrast flag affects the rim alone. The
 * caller's painter state is restored afterwards.
 */
#include "app/design/IslandBackground.h"

#include <algorithm>

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include "app/design/DesignTokens.h"
#include "app/design/IslandShape.h"
#include "app/design/QtColor.h"

namespace nimbrel::IslandBackground {

double fillet(double cornerRadius) {
    // Radius 20 gives 9.4; radii below about 6.4 give 3 and those above about 36.2 give 17.
    return std::min(17.0, std::max(3.0, 0.47 * cornerRadius));
}

StrokeStyle rim(bool contrastWanted) {
    return contrastWanted ? StrokeStyle{DesignTokens::contrastStroke, 1.0} : StrokeStyle{DesignTokens::islandRim, 0.5};
}

void paint(QPainter& painter, const QRectF& rect, double cornerRadius, double topRadius, bool contrastWanted) {
    // As one outline: the body and its top fillets are pieces of one path, whose seam a stroke would
    // otherwise trace across the island.
    const QPainterPath outline = IslandShape{cornerRadius, fillet(cornerRadius), topRadius}.path(rect).simplified();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(outline, toQColor(DesignTokens::islandFill));

    const StrokeStyle style = rim(contrastWanted);
    // The gradient ends share an x, so the fade is purely vertical. Its clear end keeps the rim's
    // own colour, so only opacity changes on the way down.
    QLinearGradient fade(rect.topLeft(), rect.bottomLeft());
    fade.setColorAt(0, toQColor(style.color.withOpacity(0)));
    fade.setColorAt(1, toQColor(style.color));
    QPen pen(QBrush(fade), style.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(outline, pen);
    painter.restore();
}

}  // namespace nimbrel::IslandBackground
