#pragma once

#include <optional>
#include <string>

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include "app/calendar/CalendarHub.h"
#include "core/events/CalendarContent.h"
#include "platform/clock/ProgramTimeZone.h"

namespace nimbrel::CalendarGlanceFormatter {

// A date as a time in `zone`; nothing for a date no clock can show (not a number, or further out than
// about 300,000 years).
std::optional<QDateTime> zonedDateTime(Date date, const QTimeZone& zone);

// `date` as a time of day in hours and minutes in the locale's clock (12 or 24 hours), as every calendar
// label writes its times; empty for a date no clock can show.
QString timeOfDayLabel(Date date, const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

// "All-day" (localized) for an all-day event, else its start as a time of day in hours and minutes in
// the locale's clock; empty for a start no clock can show.
QString timeLabel(const CalendarContent& event, const QLocale& locale = QLocale(),
                  const QTimeZone& zone = programQtTimeZone());

// "All-day" (localized) for an all-day event, else its start and end times in hours and minutes in the
// locale's clock, joined by an en dash without blanks; the start alone when the event ends within the
// minute the clock shows for its start.
QString rangeLabel(const CalendarContent& event, const QLocale& locale = QLocale(),
                   const QTimeZone& zone = programQtTimeZone());

// When the event starts, seen from `now`; the first that applies: "Ended" once it has ended; "Today"
// for an all-day event that has begun; "now" for a start at or before `now`; "in %d min" with the
// minutes rounded up while they are 59 or fewer; else the start as a phrase relative to `now` in the
// locale ("tomorrow", "in 3 hours"), counted in the largest calendar unit of `zone` that the two dates
// differ by. All but the last are localized texts.
QString relativeLabel(const CalendarContent& event, Date now, const QLocale& locale = QLocale(),
                      const QTimeZone& zone = programQtTimeZone());

// The abbreviated weekday of `date` in `zone`, its first letter upper-cased; empty for a date no clock
// can show.
QString weekdayLabel(Date date, const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

// The abbreviated weekday and the day of the month of `date` in `zone`, in the order and punctuation of
// the locale, its first letter upper-cased; empty for a date no clock can show.
QString weekdayDayLabel(Date date, const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

// The abbreviated weekday, the day of the month and the abbreviated month of `date` in `zone`, in the
// order and punctuation of the locale, its first letter upper-cased; empty for a date no clock can show.
QString weekdayDayMonthLabel(Date date, const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

// `date` in the locale's abbreviated date style without the time ("Jun 11, 2026"); empty for a date no
// clock can show.
QString abbreviatedDateLabel(Date date, const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

// What a calendar part says of calendars shown from the store's last copy of their server's ("Work",
// "Work and 2 more"): "Offline — showing Work as last synced" (localized).
QString offlineLabel(const std::string& calendars);

// What a calendar part says of the calendars whose events are missing: "Could not read Work: Not a
// directory", "Loading Home…" and the `offlineLabel` (localized), joined by " · " where more than one is
// said; empty when none is missing.
QString missingLabel(const CalendarsMissing& missing);

// What a part that says the calendar could not be read gives as its detail: which could not and why ("Work:
// Not a directory"), and the `offlineLabel` while some are offline, joined by " · ".
QString unreadDetail(const CalendarsMissing& missing);

}  // namespace nimbrel::CalendarGlanceFormatter
