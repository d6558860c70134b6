/*
 * Draws the mark centred in the widget, repaints whenever the motion calls back, and ties that
 * motion to the widget's show and hide events.
 */
#include "app/system/SystemProgressIndicator.h"

#include <cmath>

#include <QPainter>

#include "app/design/DesignTokens.h"
#include "app/design/ProgressMark.h"
#include "app/design/QtColor.h"

namespace nimbrel {

SystemProgressIndicator::SystemProgressIndicator(FrameClock& frames, const TimeSource& clock, double side,
                                                 QWidget* parent)
    : QWidget(parent), side_(side), markMotion_(frames, clock) {
    markMotion_.setRedrawHandler([this] { update(); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SystemProgressIndicator::sizeHint() const {
    // Rounded up so that a fractional side still fits: 12 at scale 1.2 is 14.4, which gives a
    // widget of 15 with 0.3 free on each side.
    const int side = static_cast<int>(std::ceil(side_));
    return {side, side};
}

void SystemProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF square((width() - side_) / 2, (height() - side_) / 2, side_, side_);
    paintProgressMark(painter, square, toQColor(DesignTokens::textSecondary), markMotion_.leadSpoke());
}

void SystemProgressIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    markMotion_.setShown(true);
}

void SystemProgressIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Without this the motion would still count as shown while the widget is hidden.
    markMotion_.setShown(false);
}

}  // namespace nimbrel
