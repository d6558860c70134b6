/*
 * Measures and paints one link in either of two layouts, fixed at construction. The size hints and
 * the paint methods add up the same fonts, metrics and gaps separately, so a change to one
 * layout's arithmetic has to be made in both places. The hints measure the full text, while
 * painting wraps or shortens it to the present width. The row's content starts at the top edge;
 * the list's is centred in height.
 */
#include "app/now/NowDestinationButton.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/design/WrappedText.h"

namespace nimbrel {
namespace {

// The row's detail wraps onto two lines; the list's keeps to one.
constexpr int horizontalDetailLines = 2;
// Space between the list form's title and detail, not scaled.
constexpr double verticalTextGap = 1;

int ceiled(double length) {
    return static_cast<int>(std::ceil(length));
}

}  // namespace

NowDestinationButton::NowDestinationButton(const AppearanceModel& appearance, FrameClock& clock,
                                           NowDestinationLink link, Form form, QWidget* parent)
    : NowOverviewLinkButton(appearance, clock, parent), link_(std::move(link)), form_(form) {
    // Read from link_, as the parameter has already been moved from.
    setAccessibleName(link_.title);
    setAccessibleDescription(link_.detail);
    // A layout may give the row's button more or less than its ideal height; the list's button
    // keeps exactly to it.
    setSizePolicy(QSizePolicy::Expanding, form_ == Form::horizontal ? QSizePolicy::Preferred : QSizePolicy::Fixed);
}

QFont NowDestinationButton::titleFont() const {
    return scaledFont(appearance(), 11, QFont::DemiBold);
}

QFont NowDestinationButton::detailFont() const {
    return scaledFont(appearance(), 9.5, QFont::Medium);
}

double NowDestinationButton::symbolSide() const {
    const NowOverviewMetrics lengths = metrics();
    return SymbolImage::side(form_ == Form::horizontal ? lengths.horizontalLinkSymbolSize
                                                       : lengths.verticalLinkSymbolSize);
}

// Wraps at the present width(), so the result can change with each resize and fits the screen only
// once the button has been laid out.
QStringList NowDestinationButton::detailLines() const {
    return WrappedText::lines(link_.detail, detailFont(), width(),
                              form_ == Form::horizontal ? horizontalDetailLines : 1);
}

QSize NowDestinationButton::sizeHint() const {
    const NowOverviewMetrics lengths = metrics();
    const QFontMetricsF title(titleFont());
    const QFontMetricsF detail(detailFont());
    // The detail is measured as one unwrapped line, so the ideal width holds it whole even in the
    // row, where it could take two.
    const double textWidth = std::max(title.horizontalAdvance(link_.title), detail.horizontalAdvance(link_.detail));
    if (form_ == Form::horizontal) {
        // Room for two detail lines is kept even when the text fills one. The height therefore
        // comes from the fonts and metrics alone, and buttons with different texts come out
        // equally high.
        const double height = symbolSide() + lengths.horizontalLinkSpacing + title.height() +
                              lengths.horizontalLinkSpacing + horizontalDetailLines * detail.height();
        return {ceiled(std::max(lengths.horizontalLinkMinimumWidth, textWidth)),
                ceiled(std::max(lengths.horizontalLinkMinimumHeight, height))};
    }
    // From left to right: symbol box, gap, text, gap, chevron. A box of 24, gaps of 8, a text of
    // 100 and a chevron of 10 give 150.
    const double width = lengths.verticalLinkSymbolBox + lengths.verticalLinkSpacing + textWidth +
                         lengths.verticalLinkSpacing + SymbolImage::side(lengths.verticalLinkChevronSize);
    const double height = title.height() + verticalTextGap + detail.height();
    return {ceiled(width), ceiled(std::max(lengths.verticalLinkMinimumHeight, height))};
}

QSize NowDestinationButton::minimumSizeHint() const {
    const QSize ideal = sizeHint();
    // The width may go below the ideal, since the texts can be wrapped or shortened; the height
    // may not, as the number of lines is fixed.
    if (form_ == Form::horizontal) return {ceiled(metrics().horizontalLinkMinimumWidth), ideal.height()};
    return {ceiled(metrics().verticalLinkSymbolBox * 3), ideal.height()};
}

void NowDestinationButton::paintLabel(QPainter& painter) const {
    if (form_ == Form::horizontal) {
        paintHorizontal(painter);
    } else {
        paintVertical(painter);
    }
}

void NowDestinationButton::paintHorizontal(QPainter& painter) const {
    const NowOverviewMetrics lengths = metrics();
    const double side = symbolSide();
    SymbolImage::paint(painter, QRectF((width() - side) / 2, 0, side, side), link_.symbol,
                       toQColor(DesignTokens::textSecondary));
    // From here y is the top of the next item. With a symbol of 16, a spacing of 4 and a title 14
    // high, the title starts at 20 and the detail at 38.
    double y = side + lengths.horizontalLinkSpacing;
    const QFontMetricsF title(titleFont());
    painter.setFont(titleFont());
    painter.setPen(toQColor(DesignTokens::textPrimary));
    painter.drawText(QRectF(0, y, width(), title.height()), Qt::AlignCenter,
                     title.elidedText(link_.title, Qt::ElideRight, width()));
    y += title.height() + lengths.horizontalLinkSpacing;
    const QFontMetricsF detail(detailFont());
    painter.setFont(detailFont());
    painter.setPen(toQColor(DesignTokens::textTertiary));
    for (const QString& line : detailLines()) {
        painter.drawText(QRectF(0, y, width(), detail.height()), Qt::AlignCenter, line);
        y += detail.height();
    }
}

void NowDestinationButton::paintVertical(QPainter& painter) const {
    const NowOverviewMetrics lengths = metrics();
    const double side = symbolSide();
    const double box = lengths.verticalLinkSymbolBox;
    // Centred in its box, so that the text's start depends on the box and not on the symbol's own
    // side.
    SymbolImage::paint(painter, QRectF((box - side) / 2, (height() - side) / 2, side, side), link_.symbol,
                       toQColor(DesignTokens::textSecondary));
    const double chevron = SymbolImage::side(lengths.verticalLinkChevronSize);
    SymbolImage::paint(painter, QRectF(width() - chevron, (height() - chevron) / 2, chevron, chevron),
                       QStringLiteral("chevron.right"), toQColor(DesignTokens::textTertiary));
    const double x = box + lengths.verticalLinkSpacing;
    // The width left for both texts: in a button 200 wide, with the text starting at 32, a gap of
    // 8 and a chevron of 10, it is 150. The lower bound keeps it from turning negative in a very
    // narrow button.
    const double room = std::max(0.0, width() - x - lengths.verticalLinkSpacing - chevron);
    const QFontMetricsF title(titleFont());
    const QFontMetricsF detail(detailFont());
    // Title and detail are centred as one block, so height added by the minimum is split evenly
    // above and below them.
    double y = (height() - (title.height() + verticalTextGap + detail.height())) / 2;
    painter.setFont(titleFont());
    painter.setPen(toQColor(DesignTokens::textPrimary));
    painter.drawText(QPointF(x, y + title.ascent()), title.elidedText(link_.title, Qt::ElideRight, room));
    y += title.height() + verticalTextGap;
    painter.setFont(detailFont());
    painter.setPen(toQColor(DesignTokens::textTertiary));
    painter.drawText(QPointF(x, y + detail.ascent()), detail.elidedText(link_.detail, Qt::ElideRight, room));
}

}  // namespace nimbrel
