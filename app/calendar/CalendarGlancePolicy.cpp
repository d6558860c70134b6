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

CalendarContentList remainingEvents(const CalendarContentList& events, Date now, std::optional<Date> day,
                                    const icu::Calendar* calendar) {
    const double end = dayEnd(day.value_or(now), calendar).secondsSinceReferenceDate;
    // The list is in order: its kept events are too.
    return events.filtered([&](const CalendarContent& event) {
        return event.endDate.secondsSinceReferenceDate > now.secondsSinceReferenceDate &&
               event.startDate.secondsSinceReferenceDate < end;
    });
}

CalendarRanking rank(const CalendarContentList& events) {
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
    ranking.rest = events.filtered(
        [&](const CalendarContent& event) { return identity(event) != heroIdentity || event.id() != heroID; });
    return ranking;
}

}  // namespace nimbrel::CalendarGlancePolicy
