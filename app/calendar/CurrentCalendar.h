#pragma once

#include <functional>
#include <memory>

#include <unicode/calendar.h>

namespace nimbrel {

// The user's calendar as it is now: the program's time zone (`programTimeZone`), read again at every call
// so that a change of zone counts from the next call on, and the default locale's calendar system. Null
// only when ICU cannot make a calendar at all; the calendar policies then count a day as 86,400 s.
std::unique_ptr<icu::Calendar> currentCalendar();

// The calendar system days and hours are counted in, asked anew at each use (the user's current one).
using CalendarProvider = std::function<std::unique_ptr<icu::Calendar>()>;

}  // namespace nimbrel
