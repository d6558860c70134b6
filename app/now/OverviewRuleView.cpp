/*
 * Draws a thin separator as a widget that sizes itself: the constructor fixes the direction once,
 * and both sizing and painting follow it.
 */
#include "app/now/OverviewRuleView.h"

#include <cmath>

#include <QPainter>

#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"

namespace nimbrel {
namespace {

constexpr double thickness = 0.5;

}  // namespace

OverviewRuleView::OverviewRuleView(QWidget* parent) : QWidget(parent), vertical_(false) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(1);
}

OverviewRuleView::OverviewRuleView(double length, double margin, QWidget* parent)
    : QWidget(parent), vertical_(true), length_(length), margin_(margin) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // sizeHint() reads length_ and margin_, which the initialiser list has already set. In a
    // constructor the call reaches this class's own version, not one from a subclass.
    setFixedSize(sizeHint());
}

QSize OverviewRuleView::sizeHint() const {
    if (!vertical_) return {0, 1};
    // Rounded up so the line and both margins fit: a margin of 8 gives 16.5, hence 17 wide.
    return {static_cast<int>(std::ceil(2 * margin_ + thickness)), static_cast<int>(std::ceil(length_))};
}

void OverviewRuleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Half a point covers part of a pixel: it is blended, not rounded away.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = toQColor(DesignTokens::separator);
    if (vertical_) {
        painter.fillRect(QRectF((width() - thickness) / 2, (height() - length_) / 2, thickness, length_), colour);
    } else {
        painter.fillRect(QRectF(0, (height() - thickness) / 2, width(), thickness), colour);
    }
}

}  // namespace nimbrel
