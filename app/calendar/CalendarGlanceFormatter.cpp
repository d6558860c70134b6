#include "app/calendar/CalendarGlanceFormatter.h"

#include <cmath>

#include "app/calendar/CalendarDate.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel::CalendarGlanceFormatter {
namespace {

constexpr double furthestSecondsSince1970 = 1e13;

}  // namespace

std::optional<QDateTime> zonedDateTime(Date date, const QTimeZone& zone) {
    const double since1970 = CalendarDate::secondsSince1970(date);
    if (!(std::abs(since1970) < furthestSecondsSince1970)) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::round(since1970 * 1000)), zone);
}

QString timeLabel(const CalendarContent& event, const QLocale& locale, const QTimeZone& zone) {
    if (event.isAllDay) return NimbrelLocalization::text("All-day");
    const std::optional<QDateTime> start = zonedDateTime(event.startDate, zone);
    return start ? locale.toString(start->time(), QLocale::ShortFormat) : QString();
}

QString weekdayLabel(Date date, const QLocale& locale, const QTimeZone& zone) {
    const std::optional<QDateTime> day = zonedDateTime(date, zone);
    if (!day) return {};
    QString label = locale.dayName(day->date().dayOfWeek(), QLocale::ShortFormat);
    if (!label.isEmpty()) label.replace(0, 1, locale.toUpper(label.left(1)));
    return label;
}

}  // namespace nimbrel::CalendarGlanceFormatter
