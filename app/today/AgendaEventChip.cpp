/*
 * Measures and paints one calendar event as a clickable chip. The look passed at construction or
 * through setLook is the only event data held: describe copies its texts to the accessible name,
 * hint and tooltip, while the size hints, the cutting of the title and the painting read it
 * directly. Lengths and fonts are worked out again from the current size scale at each use, so
 * none can go stale. paintEvent hands the picture cache a key and paintChip as the painter;
 * whatever paintChip comes to read besides the bounds must also be in that key, or an old picture
 * could stay on screen.
 */
#include "app/today/AgendaEventChip.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {

namespace {

constexpr double hoveredFillOpacity = 0.2;
constexpr double restingFillOpacity = 0.14;
const QString joinSymbol = QStringLiteral("video.fill");

// The radius is held to half the shorter side so that opposite corners cannot overlap: radius 9
// stays 9 on a chip 36 high but becomes 6 on one 12 high. Painting and hit testing both use this
// shape, which keeps the clickable area equal to the visible one.
QPainterPath chipShape(const QRectF& bounds, double radius) {
    QPainterPath path;
    const double fitting = std::min(radius, std::min(bounds.width(), bounds.height()) / 2);
    ContinuousRoundedRect::add(path, bounds, fitting, fitting);
    return path;
}

}  // namespace

AgendaEventChip::AgendaEventChip(const AppearanceModel& appearance, FrameClock& clock, AgendaEventChipLook look,
                                 QWidget* parent)
    : IslandButton(appearance, clock, parent), look_(std::move(look)) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    describe();
    redrawOnChange(appearance.sizeScale());
}

void AgendaEventChip::setLook(AgendaEventChipLook look) {
    // The agenda passes a look on each refresh that keeps its cells, so an equal one must not cost
    // a new layout and repaint.
    if (look == look_) return;
    look_ = std::move(look);
    // Reads look_, so it has to come after the assignment. The geometry is updated too, because
    // title, time and symbol all count in the width hint.
    describe();
    updateGeometry();
    update();
}

void AgendaEventChip::describe() {
    setAccessibleName(look_.accessibleLabel);
    setAccessibleDescription(look_.accessibleHint);
    // Outside text: escaped, so the tooltip never reads it as markup.
    setToolTip(Qt::convertFromPlainText(look_.toolTip, Qt::WhiteSpaceNormal));
}

QFont AgendaEventChip::titleFont() const {
    return scaledFont(appearance(), 11, QFont::DemiBold);
}

QFont AgendaEventChip::timeFont() const {
    return scaledFont(appearance(), 10, QFont::Medium);
}

// The x at which both text lines start: at factor 1 this is 8 + 2.5 + 7 = 17.5.
double AgendaEventChip::textLeft() const {
    const AgendaRowsMetrics metrics = AgendaRowsPresentation::metrics(appearance().sizeScale().value());
    return metrics.chipPaddingH + metrics.barWidth + metrics.chipSpacing;
}

// Width left for the title after the bar, the end spacing and padding and, where shown, the symbol
// with its gap. At factor 1 a chip 200 wide without a symbol leaves 200 - 17.5 - 7 - 8 = 167.5. A
// chip narrower than its fixed parts gives 0, not a negative width.
double AgendaEventChip::titleRoom() const {
    const AgendaRowsMetrics metrics = AgendaRowsPresentation::metrics(appearance().sizeScale().value());
    const double symbol = look_.showsJoinSymbol ? metrics.titleSpacing + SymbolImage::side(metrics.joinSymbolSize) : 0;
    return std::max(0.0, width() - textLeft() - metrics.chipSpacing - metrics.chipPaddingH - symbol);
}

QString AgendaEventChip::shownTitle() const {
    return QFontMetricsF(titleFont()).elidedText(look_.title, Qt::ElideRight, titleRoom());
}

QSize AgendaEventChip::sizeHint() const {
    const AgendaRowsMetrics metrics = AgendaRowsPresentation::metrics(appearance().sizeScale().value());
    const QFontMetricsF title(titleFont());
    const QFontMetricsF time(timeFont());
    const double textHeight = title.height() + metrics.textSpacing + time.height();
    // At factor 1 the bar asks for 24 + 2 × 5 = 34, below the minimum of 36, so the chip grows
    // past 36 only when its two lines with their gap need more than 26.
    const double height =
        std::max(metrics.chipMinHeight, std::max(textHeight, metrics.barHeight) + 2 * metrics.chipPaddingV);
    const double symbol = look_.showsJoinSymbol ? metrics.titleSpacing + SymbolImage::side(metrics.joinSymbolSize) : 0;
    const double textWidth =
        std::max(title.horizontalAdvance(look_.title) + symbol, time.horizontalAdvance(look_.timeLabel));
    // The text's share of the hint stops at 400, whatever the size scale, so a long title cannot
    // push the page wide. The expanding size policy still lets the layout give more.
    const double width = textLeft() + std::min(textWidth, 400.0) + metrics.chipSpacing + metrics.chipPaddingH;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

// At factor 1 this is 35 wide, which leaves the title 2.5: the chip may shrink until its text is
// cut away, but its height does not give way.
QSize AgendaEventChip::minimumSizeHint() const {
    return {static_cast<int>(std::ceil(textLeft() * 2)), sizeHint().height()};
}

RGBAColor AgendaEventChip::fillFor(ButtonInteraction interaction) const {
    return look_.color.withOpacity(interaction.hovered ? hoveredFillOpacity : restingFillOpacity);
}

// Points in the corners outside the rounded shape do not count as hits.
bool AgendaEventChip::hitButton(const QPoint& position) const {
    const AgendaRowsMetrics metrics = AgendaRowsPresentation::metrics(appearance().sizeScale().value());
    return chipShape(QRectF(rect()), metrics.chipRadius).contains(QPointF(position));
}

void AgendaEventChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The fill in the key is the current one, so a picture drawn with one tint is not taken for
    // another.
    picture_.draw(painter, rect(), {look_, currentFill(), titleFont(), timeFont(), appearance().sizeScale().value()},
                  [this](QPainter& on) { paintChip(on); });
}

void AgendaEventChip::paintChip(QPainter& painter) const {
    const AgendaRowsMetrics metrics = AgendaRowsPresentation::metrics(appearance().sizeScale().value());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    painter.fillPath(chipShape(bounds, metrics.chipRadius), toQColor(currentFill()));

    const QColor ink = toQColor(look_.color);
    // A chip laid out lower than the bar shortens the bar, so its y never turns negative.
    const double barHeight = std::min(metrics.barHeight, bounds.height());
    const QRectF bar(metrics.chipPaddingH, (bounds.height() - barHeight) / 2, metrics.barWidth, barHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(bar, metrics.barWidth / 2, metrics.barWidth / 2);
    painter.fillPath(capsule, ink);

    const QFont title = titleFont();
    const QFont time = timeFont();
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF timeMetrics(time);
    const double textHeight = titleMetrics.height() + metrics.textSpacing + timeMetrics.height();
    // Both lines are centred as one block, with the text gap between them.
    const double top = (bounds.height() - textHeight) / 2;
    const double left = textLeft();
    const QString shown = shownTitle();
    painter.setFont(title);
    painter.setPen(ink);
    painter.drawText(QRectF(left, top, titleRoom(), titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (look_.showsJoinSymbol) {
        const double side = SymbolImage::side(metrics.joinSymbolSize);
        // Placed after the title as cut, not at the end of its room. titleRoom has already set
        // aside the gap and the symbol's side, so the symbol stays clear of the end padding.
        const double x = left + titleMetrics.horizontalAdvance(shown) + metrics.titleSpacing;
        QColor symbolInk = ink;
        // Scales the colour's own alpha and does not replace it: an event colour at 0.5 gives a
        // symbol at 0.45.
        symbolInk.setAlphaF(ink.alphaF() * 0.9);
        SymbolImage::paint(painter, QRectF(x, top + (titleMetrics.height() - side) / 2, side, side), joinSymbol,
                           symbolInk);
    }
    QColor timeInk = ink;
    timeInk.setAlphaF(ink.alphaF() * 0.85);
    painter.setFont(time);
    painter.setPen(timeInk);
    // The time line gives nothing up for the symbol or the end spacing, so it is cut later than
    // the title: at factor 1 and 200 wide it has 174.5 against 167.5.
    const double timeRoom = std::max(0.0, bounds.width() - left - metrics.chipPaddingH);
    painter.drawText(QRectF(left, top + titleMetrics.height() + metrics.textSpacing, timeRoom, timeMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     timeMetrics.elidedText(look_.timeLabel, Qt::ElideRight, timeRoom));
}

}  // namespace nimbrel
