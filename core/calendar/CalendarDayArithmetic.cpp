/*
 * Does day and hour arithmetic on dates in the time zone and rules of an ICU calendar given by the
 * caller. Each operation works on a private clone set to the date, changes or reads its fields,
 * and converts the result back to seconds from the reference date. A null calendar, a non-finite
 * date or an ICU error gives nothing instead of a date.
 */
#include "core/calendar/CalendarDayArithmetic.h"

#include <cmath>
#include <memory>

#include "core/time/WallInstant.h"

namespace nimbrel::CalendarDayArithmetic {
namespace {

constexpr double millisecondsPerSecond = 1000;
const double referenceDateSince1970 = static_cast<double>(WallInstant::referenceDate().sinceEpoch().wholeSeconds());

// A copy of `calendar` set to `date`, or nothing.
std::unique_ptr<icu::Calendar> placed(Date date, const icu::Calendar* calendar) {
    if (calendar == nullptr || !std::isfinite(date.secondsSinceReferenceDate)) return nullptr;
    // Cloning leaves the caller's calendar untouched, whatever is set on the copy.
    std::unique_ptr<icu::Calendar> copy(calendar->clone());
    if (!copy) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    copy->setTime(calendarMilliseconds(date), status);
    if (U_FAILURE(status)) return nullptr;
    return copy;
}

// Setting fields does not compute the time; getTime does, so a failure to resolve them shows up
// here.
std::optional<Date> timeOf(icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate milliseconds = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromCalendarMilliseconds(milliseconds);
}

}  // namespace

// Shifts from the reference date to the Unix epoch, then scales to the milliseconds ICU counts in.
UDate calendarMilliseconds(Date date) {
    return (date.secondsSinceReferenceDate + referenceDateSince1970) * millisecondsPerSecond;
}

Date fromCalendarMilliseconds(UDate milliseconds) {
    return Date{milliseconds / millisecondsPerSecond - referenceDateSince1970};
}

std::optional<Date> startOfDay(Date date, const icu::Calendar* calendar) {
    const std::unique_ptr<icu::Calendar> day = placed(date, calendar);
    if (!day) return std::nullopt;
    // The 24-hour field is used, so morning or afternoon plays no part.
    day->set(UCAL_HOUR_OF_DAY, 0);
    day->set(UCAL_MINUTE, 0);
    day->set(UCAL_SECOND, 0);
    day->set(UCAL_MILLISECOND, 0);
    return timeOf(*day);
}

std::optional<Date> addingDays(Date date, int days, const icu::Calendar* calendar) {
    const std::unique_ptr<icu::Calendar> day = placed(date, calendar);
    if (!day) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Adding calendar days keeps the local clock time where it exists, so one day may span 23 or
    // 25 elapsed hours across a clock change. A negative count goes back.
    day->add(UCAL_DATE, days, status);
    if (U_FAILURE(status)) return std::nullopt;
    return timeOf(*day);
}

// From 10:20:30.250 it subtracts 1,230,250 ms to reach 10:00, then tries 10:15, 10:30, 10:45 and
// 11:00, the first on the hour. The search starts one quarter ahead, so 11:00 exactly gives 12:00.
std::optional<Date> nextFullHour(Date date, const icu::Calendar* calendar) {
    const std::unique_ptr<icu::Calendar> local = placed(date, calendar);
    if (!local) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const double minute = local->get(UCAL_MINUTE, status);
    const double second = local->get(UCAL_SECOND, status);
    const double millisecond = local->get(UCAL_MILLISECOND, status);
    // ICU calls do nothing once the status holds an error, so one test covers all three reads.
    if (U_FAILURE(status)) return std::nullopt;
    // The last moment at or before `date` whose clock read mm:ss = 00:00, then forward in elapsed
    // quarter hours (every zone's offset is a multiple of one), so a repeated local hour is met at its
    // first occurrence and a skipped one is not met at all.
    const UDate hourMilliseconds = std::floor(calendarMilliseconds(date)) -
                                   ((minute * 60 + second) * millisecondsPerSecond + millisecond);
    constexpr double quarterHour = 900 * millisecondsPerSecond;
    // The search is bounded at 104 quarters, which is 26 hours, and gives nothing if no full hour
    // turns up.
    for (int quarter = 1; quarter <= 4 * 26; ++quarter) {
        const UDate candidate = hourMilliseconds + quarter * quarterHour;
        local->setTime(candidate, status);
        const bool onTheHour = local->get(UCAL_MINUTE, status) == 0 && local->get(UCAL_SECOND, status) == 0;
        // The status is tested before the answer is used, since fields read after an error mean
        // nothing.
        if (U_FAILURE(status)) return std::nullopt;
        if (onTheHour) return fromCalendarMilliseconds(candidate);
    }
    return std::nullopt;
}

}  // namespace nimbrel::CalendarDayArithmetic
