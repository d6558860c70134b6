/*
 * Draws a level as two capsules, the track and over it the fill. Widget limits are whole numbers,
 * so setLengths rounds them up and keeps the exact height in height_, from which painting and the
 * fill's length are worked out.
 */
#include "app/expanded/HUDBar.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/expanded/HUDBarLook.h"

namespace nimbrel {
namespace {

void fillCapsule(QPainter& painter, const QRectF& rect, const RGBAColor& color) {
    QPainterPath capsule;
    const double radius = std::min(rect.width(), rect.height()) / 2;
    ContinuousRoundedRect::add(capsule, rect, radius, radius);
    painter.fillPath(capsule, toQColor(color));
}

// NaN and negative lengths give 0, and the cap keeps the conversion to int in range. A height of
// 4.5 gives 5, so the bar isn't cut off.
int ceiledPoints(double length) {
    return static_cast<int>(std::ceil(length > 0 ? std::min(length, double(QWIDGETSIZE_MAX)) : 0));
}

}  // namespace

HUDBar::HUDBar(double value, const RGBAColor& tint, double height, QWidget* parent)
    : QWidget(parent), value_(value), tint_(tint) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setLengths(0, QWIDGETSIZE_MAX, height);
}

void HUDBar::setLengths(double minimumWidth, double maximumWidth, double height) {
    height_ = height > 0 ? height : 0;
    setMinimumWidth(ceiledPoints(minimumWidth));
    // The minimum wins over a smaller maximum: 40 and 20 give 40 for both. It is read back, so it
    // has to be set first.
    setMaximumWidth(std::max(ceiledPoints(maximumWidth), minimumSize().width()));
    setFixedHeight(ceiledPoints(height_));
    update();
}

double HUDBar::fillWidth() const {
    return HUDBarLook::fillWidth(value_, width(), height_);
}

QSize HUDBar::sizeHint() const {
    return {std::max(minimumWidth(), ceiledPoints(height_)), ceiledPoints(height_)};
}

void HUDBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Centres the exact height in the rounded one: 4.5 in 5 starts at 0.25.
    const double top = (height() - height_) / 2;
    fillCapsule(painter, QRectF(0, top, width(), height_), DesignTokens::fillTertiary);
    fillCapsule(painter, QRectF(0, top, fillWidth(), height_), tint_);
}

}  // namespace nimbrel
