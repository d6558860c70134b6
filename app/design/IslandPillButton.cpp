/*
 * Sizes and paints a capsule holding an optional symbol and one line of title. sizeHint and
 * paintEvent both measure with titleFont, symbolSide, spacing and the scaled padding, so a change
 * to one needs the same change in the other. When the layout gives less than the hint, painting
 * first shrinks the title, then cuts it with an ellipsis. Scale, accent and style are read afresh
 * on each call, so no measurement is cached.
 */
#include "app/design/IslandPillButton.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {

IslandPillButton::IslandPillButton(const AppearanceModel& appearance, FrameClock& clock, const QString& title,
                                   std::optional<QString> symbol, bool isPrimary, bool expandsHorizontally,
                                   QWidget* parent)
    : IslandCapsuleButton(appearance, clock, parent), title_(title), symbol_(std::move(symbol)), isPrimary_(isPrimary) {
    // The title is not handed to the base button as its text, so the accessible name has to be set
    // here.
    setAccessibleName(title);
    if (isPrimary_) setShortcut(QKeySequence(Qt::Key_Return));
    setSizePolicy(expandsHorizontally ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    redrawOnChange(appearance.sizeScale());
}

std::optional<RGBAColor> IslandPillButton::tint() const {
    return isPrimary_ ? std::optional(appearance().accentColor().value()) : std::nullopt;
}

RGBAColor IslandPillButton::fillFor(ButtonInteraction interaction) const {
    return IslandButtonLook::pillFill(interaction, tint());
}

void IslandPillButton::setTitleStyle(IslandPillTitleStyle style) {
    titleStyle_ = style;
    // The weight changes the title's advance, so the layout must ask for the hint again before the
    // repaint is right.
    updateGeometry();
    update();
}

QFont IslandPillButton::titleFont() const {
    return scaledFont(appearance(), 11, titleStyle_.weight);
}

QSize IslandPillButton::sizeHint() const {
    const double scale = appearance().sizeScale().value();
    const QFontMetricsF title(titleFont());
    double width = title.horizontalAdvance(title_) + 2 * IslandButtonLook::pillHorizontalPadding(scale);
    if (symbol_) width += symbolSide() + spacing;
    const double height = std::max(IslandButtonLook::pillMinimumHeight(scale), title.height());
    // Rounding up leaves paintEvent at least the title's full advance at the hinted width, so the
    // title need not shrink there.
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

QSize IslandPillButton::minimumSizeHint() const {
    const QSize full = sizeHint();
    // A full size of 140 by 28 may be squeezed to 56 by 28; a hint already narrower than twice its
    // height stays as it is.
    return QSize(std::min(full.width(), full.height() * 2), full.height());
}

double IslandPillButton::symbolSide() const {
    return SymbolImage::side(appearance().scaledFontSize(10));
}

void IslandPillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCapsule(painter);
    const QRectF bounds = rect();

    const double padding = IslandButtonLook::pillHorizontalPadding(appearance().sizeScale().value());
    const double symbolSize = symbol_ ? symbolSide() : 0;
    const double symbolSpace = symbol_ ? symbolSize + spacing : 0;
    const double available = std::max(0.0, bounds.width() - 2 * padding - symbolSpace);
    const QFont font = shrunkToFit(titleFont(), title_, available, titleStyle_.minimumScale);
    // Measured after shrinking, since eliding and centring must use the font that is drawn.
    const QFontMetricsF metrics(font);
    const QString title = metrics.elidedText(title_, Qt::ElideRight, available);
    const double contentWidth = symbolSpace + metrics.horizontalAdvance(title);
    // Centres symbol and title as one group: 60 of content in 100 starts at 20, while content too
    // wide starts at the padding.
    double x = bounds.left() + std::max(padding, (bounds.width() - contentWidth) / 2);
    const QColor ink = toQColor(DesignTokens::textPrimary);
    if (symbol_) {
        SymbolImage::paint(painter, QRectF(x, bounds.center().y() - symbolSize / 2, symbolSize, symbolSize), *symbol_,
                           ink);
        x += symbolSpace;
    }
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(x, bounds.top(), available, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

}  // namespace nimbrel
