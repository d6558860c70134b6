/*
 * Returns the given event unchanged, or nothing, by its link and times.
 */
#include "app/expanded/ImminentMeetingPolicy.h"

namespace nimbrel::ImminentMeetingPolicy {

std::optional<CalendarContent> imminentMeeting(const std::optional<CalendarContent>& nextEvent, Date now) {
    if (!nextEvent || !nextEvent->joinURLString) return std::nullopt;
    const double start = nextEvent->startDate.secondsSinceReferenceDate;
    const double end = nextEvent->endDate.secondsSinceReferenceDate;
    const double current = now.secondsSinceReferenceDate;
    // With now at 1000, a start at 1900 counts and 1901 does not; an end at 1000 is over.
    if (end > current && start <= current + lookAheadSeconds) return nextEvent;
    return std::nullopt;
}

}  // namespace nimbrel::ImminentMeetingPolicy
