#include "app/calendar/CalendarGlancePolicy.h"

#include <algorithm>
#include <string>

#include "core/calendar/CalendarDayArithmetic.h"

namespace nimbrel::CalendarGlancePolicy {

Date dayEnd(Date reference, const icu::Calendar* calendar) {
    using CalendarDayArithmetic::secondsPerDay;
    const std::optional<Date> start = CalendarDayArithmetic::startOfDay(reference, calendar);
    if (!start) return Date{reference.secondsSinceReferenceDate + secondsPerDay};
    return CalendarDayArithmetic::addingDays(*start, 1, calendar)
        .value_or(Date{start->secondsSinceReferenceDate + secondsPerDay});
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
    const auto earlier = [](const CalendarContent& a, const CalendarContent& b) {
        if (a.startDate.secondsSinceReferenceDate != b.startDate.secondsSinceReferenceDate) {
            return a.startDate.secondsSinceReferenceDate < b.startDate.secondsSinceReferenceDate;
        }
        return a.endDate.secondsSinceReferenceDate < b.endDate.secondsSinceReferenceDate;
    };
    // The calendar source's day comes in that order: it costs no sort.
    if (!std::is_sorted(remaining.begin(), remaining.end(), earlier)) {
        std::stable_sort(remaining.begin(), remaining.end(), earlier);
    }
    return remaining;
}

CalendarRanking rank(const std::vector<CalendarContent>& events) {
    if (events.empty()) return {};
    const auto timed =
        std::find_if(events.begin(), events.end(), [](const CalendarContent& event) { return !event.isAllDay; });
    CalendarRanking ranking{.hero = timed != events.end() ? *timed : events.front()};
    const std::string heroID = ranking.hero->id();
    // An id is the identity, then "|" and the start and end in texts without a "|": events of other
    // identities never share the hero's id, and their ids are not made.
    const auto identity = [](const CalendarContent& event) -> const std::string& {
        return event.eventIdentifier ? *event.eventIdentifier : event.title;
    };
    const std::string& heroIdentity = identity(*ranking.hero);
    std::copy_if(events.begin(), events.end(), std::back_inserter(ranking.rest),
                 [&](const CalendarContent& event) { return identity(event) != heroIdentity || event.id() != heroID; });
    return ranking;
}

}  // namespace nimbrel::CalendarGlancePolicy
