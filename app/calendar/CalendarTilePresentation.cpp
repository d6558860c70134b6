/*
 * Turns a date into the calendar tile's three texts, resolving it in the given zone once and
 * taking both the day number and the long date from that result.
 */
#include "app/calendar/CalendarTilePresentation.h"

#include <optional>

#include "app/calendar/CalendarGlanceFormatter.h"

namespace nimbrel::CalendarTilePresentation {

CalendarTileContent content(Date date, const QLocale& locale, const QTimeZone& zone) {
    const std::optional<QDateTime> day = CalendarGlanceFormatter::zonedDateTime(date, zone);
    if (!day) return {};
    return {.weekday = CalendarGlanceFormatter::weekdayLabel(date, locale, zone),
            .dayOfMonth = QString::number(day->date().day()),
            .accessibleValue = locale.toString(day->date(), QLocale::LongFormat)};
}

}  // namespace nimbrel::CalendarTilePresentation
