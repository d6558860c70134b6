/*
 * Draws a symbol centred on a rounded square that shows a fill only while hovered, pressed or
 * fading. The diameter drives the widget's fixed size, hit area, focus ring and painted shape, so
 * setMetrics() changes them together. Fill and scale come from the base class, which calls back
 * into fillFor() for each state's colour. Opacity and the enabled state are applied to the whole
 * drawing at paint time.
 */
#include "app/design/IslandIconButton.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {

IslandIconButton::IslandIconButton(const AppearanceModel& appearance, FrameClock& clock, const QString& symbol,
                                   const QString& label, bool isProminent, QWidget* parent)
    : IslandButton(appearance, clock, parent), symbol_(symbol), isProminent_(isProminent) {
    setAccessibleName(label);
    // Within the constructor the call resolves to this class's sizeHint(), which needs only the
    // diameter.
    setFixedSize(sizeHint());
}

void IslandIconButton::setSymbol(const QString& symbol, const QString& label) {
    // Set before the early return, because the label can change while the symbol stays the same.
    setAccessibleName(label);
    if (symbol == symbol_) return;
    symbol_ = symbol;
    update();
}

void IslandIconButton::setMetrics(double side, double symbolPointSize) {
    diameter_ = side;
    symbolPointSize_ = symbolPointSize;
    setFixedSize(sizeHint());
    // A new symbol size can leave the widget's size unchanged, so the repaint is requested
    // explicitly.
    update();
}

RGBAColor IslandIconButton::symbolColor() const {
    return isProminent_ ? appearance().accentColor().value() : DesignTokens::textSecondary;
}

QSize IslandIconButton::sizeHint() const {
    // Widgets have whole-number sizes, so 22.4 becomes 22 and 22.5 becomes 23; painting and hit
    // testing keep the unrounded diameter.
    const int side = static_cast<int>(std::lround(diameter_));
    return QSize(side, side);
}

RGBAColor IslandIconButton::fillFor(ButtonInteraction interaction) const {
    // The style is never prominent: prominence only colours the symbol.
    return IslandButtonLook::circleFill(interaction, false);
}

bool IslandIconButton::hitButton(const QPoint& position) const {
    QPainterPath shape;
    // Same radius rule as in paintEvent(), so clicks in the cut-off corners are ignored. The press
    // scale is left out, which keeps the target steady while the button shrinks.
    const double radius = IslandButtonLook::circleCornerRadius(diameter_, requestedCornerRadius);
    ContinuousRoundedRect::add(shape, QRectF(0, 0, diameter_, diameter_), radius, radius);
    return shape.contains(QPointF(position));
}

void IslandIconButton::setOpacity(double opacity) {
    // Repeated calls with the same opacity cost no repaint.
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

double IslandIconButton::focusRingCornerRadius() const {
    return IslandButtonLook::circleCornerRadius(diameter_, requestedCornerRadius);
}

void IslandIconButton::paintEvent(QPaintEvent*) {
    // A button faded out entirely leaves nothing to draw.
    if (opacity_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A button that cannot be pressed now is drawn faint.
    painter.setOpacity(opacity_ * (isEnabled() ? 1 : 0.35));
    const QRectF bounds(0, 0, diameter_, diameter_);
    const QPointF centre = bounds.center();
    // Moving the centre to the origin and back makes the scale work around the middle rather than
    // the top left corner.
    painter.translate(centre);
    painter.scale(currentScale(), currentScale());
    painter.translate(-centre);

    QPainterPath shape;
    const double radius = IslandButtonLook::circleCornerRadius(diameter_, requestedCornerRadius);
    ContinuousRoundedRect::add(shape, bounds, radius, radius);
    painter.fillPath(shape, toQColor(currentFill()));
    // The glyph's square is centred by hand: with centre 15 and side 16 it spans 7 to 23. It is
    // drawn under the same transform as the fill, so both shrink together.
    const double glyph = SymbolImage::side(symbolPointSize_);
    SymbolImage::paint(painter, QRectF(centre.x() - glyph / 2, centre.y() - glyph / 2, glyph, glyph), symbol_,
                       toQColor(symbolColor()));
}

}  // namespace nimbrel
