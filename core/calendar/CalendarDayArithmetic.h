#pragma once

#include <optional>

#include <unicode/calendar.h>

#include "core/events/Date.h"

// Day and hour arithmetic in the user's calendar system (ICU), on calendar dates. Every function takes
// the calendar to count in and leaves it untouched; a null calendar, or a date it cannot place, gives
// nothing, and the caller falls back to fixed seconds.
namespace nimbrel::CalendarDayArithmetic {

inline constexpr double secondsPerDay = 86'400;

// ICU's milliseconds since 1970 for a date, and back.
UDate calendarMilliseconds(Date date);
Date fromCalendarMilliseconds(UDate milliseconds);

// Midnight at the start of the day that holds `date`.
std::optional<Date> startOfDay(Date date, const icu::Calendar* calendar);

// `date` moved by `days` calendar days (23 or 25 hours across a clock change).
std::optional<Date> addingDays(Date date, int days, const icu::Calendar* calendar);

// The first moment strictly after `date` whose minute and second are 0 on the local clock; of a local
// time that occurs twice, the first occurrence.
std::optional<Date> nextFullHour(Date date, const icu::Calendar* calendar);

}  // namespace nimbrel::CalendarDayArithmetic
