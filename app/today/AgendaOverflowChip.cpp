/*
 * Paints a one-line text tile that starts with the overflow count and can be given another text.
 * The same string feeds the accessible name, the width hint and the cached picture, so setText has
 * to bring all three up to date. Size and paint both read the agenda's shared metrics, which keeps
 * the tile in step with the event chips beside it.
 */
#include "app/today/AgendaOverflowChip.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/today/AgendaRowsPresentation.h"

namespace nimbrel {

AgendaOverflowChip::AgendaOverflowChip(const AppearanceModel& appearance, FrameClock& clock, int count, QWidget* parent)
    : IslandButton(appearance, clock, parent), text_(AgendaRowsPresentation::overflowText(count)) {
    setAccessibleName(text_);
    // setText replaces the name but leaves this hint as it is.
    setAccessibleDescription(NimbrelLocalization::text("Open Calendar"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    redrawOnChange(appearance.sizeScale());
}

void AgendaOverflowChip::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text_);
    updateGeometry();
    update();
}

QFont AgendaOverflowChip::textFont() const {
    return scaledFont(appearance(), 11.5, QFont::DemiBold);
}

QSize AgendaOverflowChip::sizeHint() const {
    const AgendaRowsMetrics metrics = AgendaRowsPresentation::metrics(appearance().sizeScale().value());
    const QFontMetricsF font(textFont());
    // The padding counts on both sides, 20 in all at factor 1, matching the insets used when the
    // text is drawn.
    const double width = font.horizontalAdvance(text_) + 2 * metrics.overflowPadding;
    // Shares the event chip's least height, 36 at factor 1, and grows only for a taller font.
    const double height = std::max(metrics.chipMinHeight, font.height());
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

// The interaction is ignored, so the tile does not brighten under the pointer.
RGBAColor AgendaOverflowChip::fillFor(ButtonInteraction) const {
    return DesignTokens::fillQuaternary;
}

void AgendaOverflowChip::paintEvent(QPaintEvent*) {
    const double sizeScale = appearance().sizeScale().value();
    const RGBAColor fill = currentFill();
    const QFont font = textFont();
    QPainter painter(this);
    // Draws from the same local values that form the key, so picture and key agree. They are
    // captured by reference, so the function must not be kept beyond this paint event.
    picture_.draw(painter, rect(), {text_, fill, font, sizeScale}, [&](QPainter& on) {
        const AgendaRowsMetrics metrics = AgendaRowsPresentation::metrics(sizeScale);
        on.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QRectF bounds = rect();
        QPainterPath shape;
        // Held to half the shorter side, so a very low or narrow tile gets round ends, not
        // overlapping corners.
        const double radius = std::min(metrics.chipRadius, std::min(bounds.width(), bounds.height()) / 2);
        ContinuousRoundedRect::add(shape, bounds, radius, radius);
        on.fillPath(shape, toQColor(fill));
        on.setFont(font);
        on.setPen(toQColor(DesignTokens::textSecondary));
        on.drawText(bounds.adjusted(metrics.overflowPadding, 0, -metrics.overflowPadding, 0),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
    });
}

}  // namespace nimbrel
