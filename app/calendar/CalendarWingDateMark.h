#pragma once

#include <QFont>
#include <QSizeF>
#include <QWidget>

#include "app/calendar/CalendarTilePresentation.h"

class QPainter;

namespace nimbrel {

// A day marked small enough for a notch wing: the weekday in red over the day of the month, the two
// lines overlapping by one point, in fixed sizes that do not follow the size scale. It keeps its natural
// size wherever it is put: nothing is cut or wrapped. The wing glance and the collapsed island's date
// wing paint it through `paint`.
class CalendarWingDateMark : public QWidget {
    Q_OBJECT
public:
    explicit CalendarWingDateMark(Date date, QWidget* parent = nullptr);

    void setDate(Date date);
    const CalendarTileContent& content() const { return content_; }

    // The lines' spacing: they overlap by one point.
    static constexpr double lineSpacing = -1;
    static QFont weekdayFont();
    static QFont dayFont();
    static QSizeF naturalSize(const CalendarTileContent& content);
    // Paints the mark centred in `rect`.
    static void paint(QPainter& painter, const QRectF& rect, const CalendarTileContent& content);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalendarTileContent content_;
};

}  // namespace nimbrel
