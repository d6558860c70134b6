#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "core/calendar/CalendarDayArithmetic.h"
#include "core/events/Date.h"
#include "core/time/WallInstant.h"

namespace nimbrel::testing_support {

// A Gregorian calendar in the named zone (e.g. "Europe/Berlin"), whatever the machine's own zone.
inline std::unique_ptr<icu::Calendar> zonedCalendar(const std::string& zone) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)), icu::Locale::getUS(), status));
    return U_FAILURE(status) ? nullptr : std::move(calendar);
}

// The date at that local time in `calendar`'s zone (month 1 is January); of a repeated local time,
// the first occurrence.
inline Date localDate(const icu::Calendar& calendar, int year, int month, int day, int hour = 0, int minute = 0,
                      double second = 0) {
    std::unique_ptr<icu::Calendar> copy(calendar.clone());
    copy->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    copy->clear();
    copy->set(year, month - 1, day, hour, minute, 0);
    UErrorCode status = U_ZERO_ERROR;
    const UDate whole = copy->getTime(status);
    return Date{CalendarDayArithmetic::fromCalendarMilliseconds(whole).secondsSinceReferenceDate + second};
}

// The same local time as a wall instant.
inline WallInstant localInstant(const icu::Calendar& calendar, int year, int month, int day, int hour = 0,
                                int minute = 0, double second = 0) {
    return *WallInstant::fromSecondsSinceReferenceDate(
        localDate(calendar, year, month, day, hour, minute, second).secondsSinceReferenceDate);
}

// A date of the civil calendar, on no zone's clock in particular (month 1 is January).
inline std::chrono::local_days civilDate(int year, unsigned month, unsigned day) {
    return std::chrono::local_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day));
}

}  // namespace nimbrel::testing_support
