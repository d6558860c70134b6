/*
 * Lays out and paints a calendar event as one clickable line, from left to right: dot, gap, title,
 * and for a meeting link another gap and the symbol. leadingWidth() and trailingWidth() hold the
 * fixed parts, and shownTitle() fits the title into what they leave. The size hints, the symbol's
 * place and the painting are all built on these helpers, so a change to the line's spacing belongs
 * there.
 */
#include "app/expanded/MediaDuoEventRowView.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {
namespace {

constexpr double pressedOpacity = 0.6;
const QString joinSymbol = QStringLiteral("video.fill");

}  // namespace

// The lengths are worked out once, from the size scale at construction. The appearance is also
// kept by reference for the title font and must outlive the row.
MediaDuoEventRowView::MediaDuoEventRowView(const AppearanceModel& appearance, MediaDuoEventRow row, QWidget* parent)
    : QAbstractButton(parent),
      appearance_(appearance),
      row_(std::move(row)),
      metrics_(MediaDuoPresentation::metrics(appearance.sizeScale().value())) {
    setAccessibleName(row_.accessibleLabel);
    setAccessibleDescription(row_.accessibleHint);
    // The row takes no keyboard focus, neither by tabbing nor by a click.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QFont MediaDuoEventRowView::titleFont() const {
    return scaledMediaFont(appearance_, 11.5, QFont::Medium);
}

// The dot and the gap after it.
double MediaDuoEventRowView::leadingWidth() const {
    return metrics_.dotDiameter + metrics_.rowSpacing;
}

// The gap and the symbol after the title, for a meeting link.
double MediaDuoEventRowView::trailingWidth() const {
    return row_.showsJoinSymbol ? metrics_.rowSpacing + SymbolImage::side(metrics_.symbolSize) : 0;
}

QString MediaDuoEventRowView::shownTitle() const {
    // A widget narrower than its fixed parts would give a negative width, so the room for the
    // title stops at 0.
    const double room = std::max(0.0, width() - leadingWidth() - trailingWidth());
    return QFontMetricsF(titleFont()).elidedText(row_.title, Qt::ElideRight, room);
}

QRectF MediaDuoEventRowView::symbolRect() const {
    if (!row_.showsJoinSymbol) return {};
    const double side = SymbolImage::side(metrics_.symbolSize);
    // Measures the title as cut, not the full one, so the symbol follows directly after the
    // visible text instead of sitting at the right edge.
    const double titleWidth = QFontMetricsF(titleFont()).horizontalAdvance(shownTitle());
    return {leadingWidth() + titleWidth + metrics_.rowSpacing, (height() - side) / 2, side, side};
}

QSize MediaDuoEventRowView::sizeHint() const {
    const QFontMetricsF title(titleFont());
    // The tallest part sets the height; a row without a meeting link counts 0 for the symbol.
    const double height = std::max(
        {title.height(), metrics_.dotDiameter, row_.showsJoinSymbol ? SymbolImage::side(metrics_.symbolSize) : 0});
    const double width = leadingWidth() + title.horizontalAdvance(row_.title) + trailingWidth();
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

// The title counts for nothing here, so a layout may squeeze the row down to its dot, gaps and
// symbol while the title is elided.
QSize MediaDuoEventRowView::minimumSizeHint() const {
    return {static_cast<int>(std::ceil(leadingWidth() + trailingWidth())), sizeHint().height()};
}

void MediaDuoEventRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Set before anything is drawn, so that dot, title and symbol dim together while the button is
    // held down.
    if (isDown()) painter.setOpacity(pressedOpacity);
    const QColor dot = toQColor(row_.dotColor);
    const double diameter = metrics_.dotDiameter;
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QRectF(0, (height() - diameter) / 2, diameter, diameter));
    painter.setFont(titleFont());
    painter.setPen(toQColor(DesignTokens::textPrimary));
    // The rectangle runs to the right edge, under the symbol too; the two do not overlap because
    // shownTitle() has already left room for the symbol.
    painter.drawText(QRectF(leadingWidth(), 0, width() - leadingWidth(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     shownTitle());
    if (row_.showsJoinSymbol) SymbolImage::paint(painter, symbolRect(), joinSymbol, dot);
}

}  // namespace nimbrel
