#pragma once

#include <optional>

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include "core/events/CalendarContent.h"

namespace nimbrel::CalendarGlanceFormatter {

// A date as a time in `zone`; nothing for a date no clock can show (not a number, or further out than
// about 300,000 years).
std::optional<QDateTime> zonedDateTime(Date date, const QTimeZone& zone);

// "All-day" (localized) for an all-day event, else its start as a time of day in the locale's short
// time style; empty for a start no clock can show.
QString timeLabel(const CalendarContent& event, const QLocale& locale = QLocale(),
                  const QTimeZone& zone = QTimeZone::systemTimeZone());

// The abbreviated weekday of `date` in `zone`, its first letter upper-cased; empty for a date no clock
// can show.
QString weekdayLabel(Date date, const QLocale& locale = QLocale(), const QTimeZone& zone = QTimeZone::systemTimeZone());

}  // namespace nimbrel::CalendarGlanceFormatter
