/*
 * Supplies calendar tests with fixed inputs: instants on the app's reference-date scale, events
 * between them, and Berlin's time zone both as an ICU calendar and as a Qt zone.
 */
#include "tests/app/calendar/CalendarTestValues.h"

#include <chrono>

#include <gtest/gtest.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "app/calendar/CalendarDate.h"

namespace nimbrel::calendar_test_values {

Date utc(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    // A day past the month's end counts on into the next month, so 31 April becomes 1 May.
    const sys_seconds instant = sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute) +
                                seconds(second);
    return Date{static_cast<double>(instant.time_since_epoch().count()) - CalendarDate::referenceDateSince1970};
}

Date plus(Date date, double seconds) {
    // Elapsed seconds, not calendar days: 86400 across a Berlin clock change lands on another
    // wall-clock hour.
    return Date{date.secondsSinceReferenceDate + seconds};
}

CalendarContent event(const char* title, Date start, Date end, bool isAllDay) {
    return {.title = title, .startDate = start, .endDate = end, .isAllDay = isAllDay};
}

std::unique_ptr<icu::Calendar> berlin() {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar adopts the raw zone pointer and deletes it.
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8("Europe/Berlin")), status);
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

const QTimeZone& berlinZone() {
    static const QTimeZone zone("Europe/Berlin");
    return zone;
}

}  // namespace nimbrel::calendar_test_values
