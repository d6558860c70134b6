/*
 * Draws a capsule that states a number of minutes on one line or on two, whichever its width
 * allows. The size hint and the painting both go by `oneLineWidth()`, so the width asked for is
 * enough for one line, and a layout that gives less gets the stacked form. The text's colour is
 * read from the hover state at each paint.
 */
#include "app/system/SystemCompactTimerPresetButton.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/system/SystemPageMetrics.h"

namespace nimbrel {

namespace {

constexpr ScaledLength presetInset{5};
constexpr ScaledLength presetStackSpacing{1};

}  // namespace

SystemCompactTimerPresetButton::SystemCompactTimerPresetButton(const AppearanceModel& appearance, FrameClock& clock,
                                                               int minutes, QWidget* parent)
    : IslandCapsuleButton(appearance, clock, parent), minutes_(minutes), oneLine_(localizedFormat("%d min", minutes)) {
    // The full text is the name even while the stacked form is drawn.
    setAccessibleName(oneLine_);
    // Buttons in a row share the spare width, while the height stays at the hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    redrawOnChange(appearance.sizeScale());
}

double SystemCompactTimerPresetButton::floorSide() const {
    return SystemPageMetrics::touchFloor(contentScale(appearance().sizeScale().value()));
}

// The island's face gives every digit one advance.
QFont SystemCompactTimerPresetButton::numberFont() const {
    return scaledFont(appearance(), 11, QFont::DemiBold);
}

double SystemCompactTimerPresetButton::oneLineWidth() const {
    return QFontMetricsF(numberFont()).horizontalAdvance(oneLine_) +
           2 * presetInset.at(appearance().sizeScale().value());
}

QSize SystemCompactTimerPresetButton::sizeHint() const {
    // The floor can be fractional: 28 × 1.6 is 44.8, which rounds up to 45 so that the hint does
    // not fall below it.
    const int side = static_cast<int>(std::ceil(floorSide()));
    return QSize(std::max(side, static_cast<int>(std::ceil(oneLineWidth()))), side);
}

// May be narrower than the one-line text, which lets a layout squeeze the button until
// `paintEvent` stacks it.
QSize SystemCompactTimerPresetButton::minimumSizeHint() const {
    const int side = static_cast<int>(std::ceil(floorSide()));
    return QSize(side, side);
}

RGBAColor SystemCompactTimerPresetButton::fillFor(ButtonInteraction interaction) const {
    return RGBAColor::white(1, interaction.hovered ? 0.14 : 0.08);
}

void SystemCompactTimerPresetButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCapsule(painter);
    const QRectF bounds = rect();

    painter.setPen(toQColor(interaction().hovered ? DesignTokens::textPrimary : DesignTokens::textSecondary));
    const QFont number = numberFont();
    // The insets count too: text 40 wide with insets of 5 needs 50, so a button 49 wide stacks it.
    if (oneLineWidth() <= bounds.width()) {
        painter.setFont(number);
        painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, oneLine_);
        return;
    }
    const QFont unit = scaledFont(appearance(), 9.5, QFont::Medium);
    const QFontMetricsF numberMetrics(number);
    const QFontMetricsF unitMetrics(unit);
    const double spacing = presetStackSpacing.at(appearance().sizeScale().value());
    // Centres both lines and their gap as one block: in a height of 44, lines of 13 and 11 with a
    // gap of 1 begin at 22 - 12.5 = 9.5.
    const double top = bounds.center().y() - (numberMetrics.height() + spacing + unitMetrics.height()) / 2;
    painter.setFont(number);
    painter.drawText(QRectF(bounds.left(), top, bounds.width(), numberMetrics.height()), Qt::AlignCenter,
                     QString::number(minutes_));
    painter.setFont(unit);
    painter.drawText(
        QRectF(bounds.left(), top + numberMetrics.height() + spacing, bounds.width(), unitMetrics.height()),
        Qt::AlignCenter, NimbrelLocalization::text("min"));
}

}  // namespace nimbrel
