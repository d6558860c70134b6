/*
 * Paints a gradient over the whole widget, opaque at the edge given to the constructor and fully
 * transparent at the opposite side. The widget starts hidden and lets the mouse through to what
 * lies beneath, so its owner has to size, place and show it, with reach giving the depth in whole
 * pixels.
 */
#include "app/design/EdgeFadeView.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>

#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"

namespace nimbrel {

namespace {

constexpr ScaledLength fadeReach{24};

}  // namespace

EdgeFadeView::EdgeFadeView(Qt::Edge edge, QWidget* parent) : QWidget(parent), edge_(edge) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // An explicit hide keeps the fade hidden when its parent is shown, until the owner shows it.
    hide();
}

int EdgeFadeView::reach(double sizeScale) {
    return static_cast<int>(std::lround(fadeReach.at(sizeScale)));
}

void EdgeFadeView::paintEvent(QPaintEvent*) {
    const QColor island = toQColor(DesignTokens::islandFill);
    // Copying the island colour and dropping only its alpha makes the gradient change in opacity,
    // not in hue.
    QColor clear = island;
    clear.setAlpha(0);
    // From the edge (opaque) to the opposite side (clear).
    const QRectF area = rect();
    QPointF from;
    QPointF to;
    switch (edge_) {
    case Qt::LeftEdge:
        from = {area.left(), 0};
        to = {area.right(), 0};
        break;
    case Qt::RightEdge:
        from = {area.right(), 0};
        to = {area.left(), 0};
        break;
    case Qt::TopEdge:
        from = {0, area.top()};
        to = {0, area.bottom()};
        break;
    case Qt::BottomEdge:
        from = {0, area.bottom()};
        to = {0, area.top()};
        break;
    }
    QLinearGradient fade(from, to);
    fade.setColorAt(0, island);
    fade.setColorAt(1, clear);
    QPainter(this).fillRect(rect(), fade);
}

}  // namespace nimbrel
