#include "app/calendar/CalendarGlancePolicy.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/calendar/CalendarDate.h"

namespace nimbrel::CalendarGlancePolicy {
namespace {

constexpr double secondsPerDay = 86'400;
constexpr double millisecondsPerSecond = 1000;

UDate calendarMilliseconds(Date date) {
    return CalendarDate::secondsSince1970(date) * millisecondsPerSecond;
}

Date fromCalendarMilliseconds(UDate milliseconds) {
    return Date{milliseconds / millisecondsPerSecond - CalendarDate::referenceDateSince1970};
}

}  // namespace

Date dayEnd(Date reference, const icu::Calendar* calendar) {
    const Date fallback{reference.secondsSinceReferenceDate + secondsPerDay};
    if (calendar == nullptr) return fallback;
    const std::unique_ptr<icu::Calendar> day(calendar->clone());
    if (!day) return fallback;
    UErrorCode status = U_ZERO_ERROR;
    day->setTime(calendarMilliseconds(reference), status);
    day->set(UCAL_HOUR_OF_DAY, 0);
    day->set(UCAL_MINUTE, 0);
    day->set(UCAL_SECOND, 0);
    day->set(UCAL_MILLISECOND, 0);
    const UDate start = day->getTime(status);
    if (U_FAILURE(status)) return fallback;
    day->add(UCAL_DATE, 1, status);
    const UDate end = day->getTime(status);
    if (U_FAILURE(status)) return Date{fromCalendarMilliseconds(start).secondsSinceReferenceDate + secondsPerDay};
    return fromCalendarMilliseconds(end);
}

std::vector<CalendarContent> remainingEvents(const std::vector<CalendarContent>& events, Date now,
                                             std::optional<Date> day, const icu::Calendar* calendar) {
    const double end = dayEnd(day.value_or(now), calendar).secondsSinceReferenceDate;
    std::vector<CalendarContent> remaining;
    std::copy_if(events.begin(), events.end(), std::back_inserter(remaining), [&](const CalendarContent& event) {
        return event.endDate.secondsSinceReferenceDate > now.secondsSinceReferenceDate &&
               event.startDate.secondsSinceReferenceDate < end;
    });
    // Both comparisons above fail for a date that is not a number, so every kept date is ordered.
    std::stable_sort(remaining.begin(), remaining.end(), [](const CalendarContent& a, const CalendarContent& b) {
        if (a.startDate.secondsSinceReferenceDate != b.startDate.secondsSinceReferenceDate) {
            return a.startDate.secondsSinceReferenceDate < b.startDate.secondsSinceReferenceDate;
        }
        return a.endDate.secondsSinceReferenceDate < b.endDate.secondsSinceReferenceDate;
    });
    return remaining;
}

CalendarRanking rank(const std::vector<CalendarContent>& events) {
    if (events.empty()) return {};
    const auto timed =
        std::find_if(events.begin(), events.end(), [](const CalendarContent& event) { return !event.isAllDay; });
    CalendarRanking ranking{.hero = timed != events.end() ? *timed : events.front()};
    const std::string heroID = ranking.hero->id();
    std::copy_if(events.begin(), events.end(), std::back_inserter(ranking.rest),
                 [&](const CalendarContent& event) { return event.id() != heroID; });
    return ranking;
}

}  // namespace nimbrel::CalendarGlancePolicy
