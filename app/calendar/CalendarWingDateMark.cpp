/*
 * Measures and paints a two-line date mark. The static functions take the content as an argument,
 * so code without a widget can use them too. The widget stores only the content, takes its size
 * hint from the same measurement and hands its own rectangle to the shared painting function.
 */
#include "app/calendar/CalendarWingDateMark.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/calendar/CalendarGlanceLook.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"

namespace nimbrel {

CalendarWingDateMark::CalendarWingDateMark(Date date, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setDate(date);
}

void CalendarWingDateMark::setDate(Date date) {
    const CalendarTileContent next = CalendarTilePresentation::content(date);
    // Unchanged texts skip both the relayout and the repaint, so setting the same date again costs
    // only the formatting.
    if (next == content_) return;
    content_ = next;
    updateGeometry();
    update();
}

QFont CalendarWingDateMark::weekdayFont() {
    return systemFont(9, QFont::Bold);
}

QFont CalendarWingDateMark::dayFont() {
    return systemFont(12.5, QFont::DemiBold, FontDesign::rounded);
}

QSizeF CalendarWingDateMark::naturalSize(const CalendarTileContent& content) {
    const QFontMetricsF weekday(weekdayFont());
    const QFontMetricsF day(dayFont());
    // The spacing is negative, so it shortens the mark: line heights of 11 and 15 give 11 - 1 + 15
    // = 25.
    return {std::max(weekday.horizontalAdvance(content.weekday), day.horizontalAdvance(content.dayOfMonth)),
            weekday.height() + lineSpacing + day.height()};
}

void CalendarWingDateMark::paint(QPainter& painter, const QRectF& rect, const CalendarTileContent& content) {
    const QSizeF size = naturalSize(content);
    // Centres both lines as one block: in a rectangle 31 high, a mark 25 high starts 3 below the
    // top.
    const double top = rect.center().y() - size.height() / 2;
    const double weekdayHeight = QFontMetricsF(weekdayFont()).height();
    painter.save();
    painter.setFont(weekdayFont());
    painter.setPen(toQColor(CalendarGlanceMetrics::weekdayTint));
    painter.drawText(QRectF(rect.left(), top, rect.width(), weekdayHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                     content.weekday);
    painter.setFont(dayFont());
    painter.setPen(toQColor(DesignTokens::textPrimary));
    painter.drawText(QRectF(rect.left(), top + weekdayHeight + lineSpacing, rect.width(),
                            size.height() - weekdayHeight - lineSpacing),
                     Qt::AlignHCenter | Qt::AlignVCenter, content.dayOfMonth);
    painter.restore();
}

QSize CalendarWingDateMark::sizeHint() const {
    const QSizeF size = naturalSize(content_);
    // Rounded up so that the whole text fits: a width of 20.2 asks for 21.
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

void CalendarWingDateMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, rect(), content_);
}

}  // namespace nimbrel
