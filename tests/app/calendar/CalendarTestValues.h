#pragma once

#include <memory>

#include <unicode/calendar.h>
#include <QTimeZone>

#include "core/events/CalendarContent.h"

namespace nimbrel::calendar_test_values {

// An instant given in UTC.
Date utc(int year, unsigned month, unsigned day, int hour, int minute = 0, int second = 0);
Date plus(Date date, double seconds);
CalendarContent event(const char* title, Date start, Date end, bool isAllDay = false);
// The Gregorian calendar in Berlin, whose days of 29 March 2026 and 25 October 2026 last 23 and 25 hours.
std::unique_ptr<icu::Calendar> berlin();
const QTimeZone& berlinZone();

}  // namespace nimbrel::calendar_test_values
