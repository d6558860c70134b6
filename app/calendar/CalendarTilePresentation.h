#pragma once

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include "core/events/Date.h"
#include "platform/clock/ProgramTimeZone.h"

namespace nimbrel {

// What the calendar's date tile writes for one date: the weekday above the day of the month, and the
// full date assistive technologies read. All empty for a date no clock can show.
struct CalendarTileContent {
    QString weekday;
    QString dayOfMonth;
    QString accessibleValue;

    bool operator==(const CalendarTileContent&) const = default;
};

namespace CalendarTilePresentation {

CalendarTileContent content(Date date, const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

}  // namespace CalendarTilePresentation
}  // namespace nimbrel
