/*
 * Paints a faint circle with the symbol centred on it, both sized from the appearance model's size
 * scale. No size is stored: the constructor's observer asks for a new layout and a repaint, and
 * sizeHint() and paintEvent() then read the scale afresh.
 */
#include "app/expanded/ModuleBadgeView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"
#include "app/expanded/ModuleRowLayout.h"

namespace nimbrel {

ModuleBadgeView::ModuleBadgeView(const AppearanceModel& appearance, const QString& symbol, const RGBAColor& tint,
                                 QWidget* parent)
    : QWidget(parent), appearance_(appearance), symbol_(symbol), tint_(tint) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    scaleObservation_ = appearance_.sizeScale().addObserver([this](double) {
        // The fixed size policy takes the size from sizeHint(), so the layout must be told to ask
        // again; update() alone would repaint at the old size.
        updateGeometry();
        update();
    });
}

QSize ModuleBadgeView::sizeHint() const {
    // Rounded to whole pixels: at scale 1.25 the side is 37.5 and becomes 38.
    const int side = static_cast<int>(std::round(ModuleRowLayout::badgeSide.at(appearance_.sizeScale().value())));
    return {side, side};
}

void ModuleBadgeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The shorter side keeps the circle round in an oblong widget: 40 by 30 gives a side of 30,
    // starting at x = 5.
    const double side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(tint_.withOpacity(tint_.alpha * circleOpacity)));
    painter.drawEllipse(square);
    const double symbolSide = SymbolImage::side(appearance_.scaledFontSize(symbolFontSize));
    const QPointF centre = square.center();
    SymbolImage::paint(painter,
                       QRectF(centre.x() - symbolSide / 2, centre.y() - symbolSide / 2, symbolSide, symbolSide),
                       symbol_, toQColor(tint_));
}

}  // namespace nimbrel
