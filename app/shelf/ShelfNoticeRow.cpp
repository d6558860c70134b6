/*
 * Draws a warning symbol followed by one line of text, both in the warning tint. The font set by
 * refresh() drives everything: sizeHint() and paintEvent() both derive the symbol's side and the
 * text metrics from it, so the measured and the drawn layout agree.
 */
#include "app/shelf/ShelfNoticeRow.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {
namespace {

// Between the symbol and the text (not scaled).
constexpr double noticeSpacing = 6;

}  // namespace

ShelfNoticeRow::ShelfNoticeRow(const AppearanceModel& appearance, QWidget* parent)
    : QWidget(parent), appearance_(appearance) {
    refresh();
}

// The same text returns early; a new one changes the width, so the layout is told as well as the
// painter.
void ShelfNoticeRow::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void ShelfNoticeRow::refresh() {
    setFont(scaledFont(appearance_, 10.5, QFont::Medium));
    updateGeometry();
    update();
}

QSize ShelfNoticeRow::sizeHint() const {
    const QFontMetricsF metrics(font());
    const double symbol = SymbolImage::side(font().pointSizeF());
    // Rounded up so that the text is not cut by a fraction: a 14 wide symbol, the gap of 6 and
    // 80.2 of text give 101.
    return QSizeF(std::ceil(symbol + noticeSpacing + metrics.horizontalAdvance(text_)),
                  std::ceil(std::max(symbol, metrics.height())))
        .toSize();
}

void ShelfNoticeRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = toQColor(DesignTokens::tintWarning);
    const double symbol = SymbolImage::side(font().pointSizeF());
    // Centred vertically: a symbol of 14 in a row 20 high starts at 3.
    SymbolImage::paint(painter, QRectF(0, (height() - symbol) / 2, symbol, symbol),
                       QStringLiteral("exclamationmark.circle.fill"), color);
    const double x = symbol + noticeSpacing;
    const QFontMetricsF metrics(font());
    painter.setFont(font());
    painter.setPen(color);
    // Plain text, cut at the end when the page is narrow.
    painter.drawText(QRectF(x, 0, std::max(0.0, width() - x), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text_, Qt::ElideRight, std::max(0.0, width() - x)));
}

}  // namespace nimbrel
