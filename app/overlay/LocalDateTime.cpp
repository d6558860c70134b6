/*
 * Converts seconds since 1970 to a local QDateTime, rounded to the millisecond.
 */
#include "app/overlay/LocalDateTime.h"

#include <cmath>

#include "app/calendar/CalendarDate.h"

namespace nimbrel {

std::optional<QDateTime> localDateTime(Date date) {
    constexpr double furthestSeconds = 1e13;
    const double since1970 = CalendarDate::secondsSince1970(date);
    // The negated comparison also catches NaN, for which the less-than test is false.
    if (!(std::abs(since1970) < furthestSeconds)) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::round(since1970 * 1000)));
}

}  // namespace nimbrel
