#pragma once

#include <QWidget>

#include "app/calendar/CalendarTilePresentation.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;

// The calendar's date tile without event dots: the weekday in red above the day of the month, as wide
// as its text needs. Assistive technologies read it as one element, "Calendar", with the full date as
// its value. It follows the size scale; the caller hands it a new date on its own timeline.
class CalendarGlanceView : public QWidget {
    Q_OBJECT
public:
    CalendarGlanceView(const AppearanceModel& appearance, Date date, QWidget* parent = nullptr);

    void setDate(Date date);
    const CalendarTileContent& content() const { return content_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont weekdayFont() const;
    QFont dayFont() const;
    double spacing() const;

    const AppearanceModel& appearance_;
    CalendarTileContent content_;
    Subscription scaleObservation_;
};

}  // namespace nimbrel
