/*
 * Paints the small island from two numbers, its width and the opacity of the row on it. setShape()
 * stores them and asks for a repaint only when one of them differs, so it can be called on each
 * animation frame. The painting goes from back to front: shadow, black shape, rim, then the row.
 */
#include "app/settings/WelcomeOverture.h"

#include <QPainter>
#include <QPainterPath>

#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"

namespace nimbrel {

namespace {

constexpr double islandHeight = 26;
constexpr double rowWidth = 138;

}  // namespace

WelcomeOverture::WelcomeOverture(QWidget* parent) : QWidget(parent) {
    // The 44 points under the island hold nothing but its shadow; the whole is 70 high.
    setFixedHeight(static_cast<int>(islandHeight) + 26 + 18);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WelcomeOverture::setShape(double width, double rowOpacity) {
    if (width == width_ && rowOpacity == rowOpacity_) {
        return;
    }
    width_ = width;
    rowOpacity_ = rowOpacity;
    update();
}

void WelcomeOverture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF island((width() - width_) / 2, 0, width_, islandHeight);
    QPainterPath shape;
    shape.moveTo(island.topLeft());
    shape.lineTo(island.topRight());
    shape.lineTo(island.right(), island.bottom() - 13);
    shape.quadTo(island.bottomRight(), QPointF(island.right() - 13, island.bottom()));
    shape.lineTo(island.left() + 13, island.bottom());
    shape.quadTo(island.bottomLeft(), QPointF(island.left(), island.bottom() - 13));
    shape.closeSubpath();
    // Its shadow: black at 0.5 spread over about 12 points, 5 points down.
    painter.setBrush(Qt::NoBrush);
    // Six translucent strokes, 2 to 12 points wide, overlap most at the outline and least at their
    // outer edge, which makes the shadow fade outwards.
    for (int ring = 1; ring <= 6; ++ring) {
        painter.setPen(QPen(QColor(0, 0, 0, 14), ring * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(shape.translated(0, 5));
    }
    painter.fillPath(shape, Qt::black);
    painter.setPen(QPen(toQColor(DesignTokens::islandRim), 0.75));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    painter.setOpacity(rowOpacity_);
    painter.setPen(Qt::NoPen);
    // The row is centred in the widget by its own fixed width, so it stays put while the island
    // widens around it.
    const double left = (width() - rowWidth) / 2;
    const double middle = islandHeight / 2;
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.85F));
    painter.drawRoundedRect(QRectF(left, middle - 2, 26, 4), 2, 2);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.4F));
    painter.drawRoundedRect(QRectF(left + 26 + 5, middle - 2, 14, 4), 2, 2);
    painter.setBrush(toQColor(DesignTokens::tintCharge));
    painter.drawEllipse(QRectF(left + rowWidth - 7, middle - 3.5, 7, 7));
}

}  // namespace nimbrel
