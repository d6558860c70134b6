#pragma once

#include <optional>
#include <vector>

#include <unicode/calendar.h>

#include "core/events/CalendarContent.h"
#include "core/events/CalendarContentList.h"

namespace nimbrel::CalendarGlancePolicy {

// The events of a day that have not ended at `now`: those ending strictly after `now` and starting
// strictly before the end of the day of `day` (absent: of `now`) in `calendar`, whatever day they
// began on. Ordered by start, then by end; events equal in both keep their given order. The day ends
// one calendar day after its start of day (23 or 25 hours across a clock change), or 86,400 s after it
// when the calendar cannot add the day. They share the list's events: nothing is copied.
CalendarContentList remainingEvents(const CalendarContentList& events, Date now, std::optional<Date> day,
                                    const icu::Calendar* calendar);

// The end of the day that holds `reference` in `calendar`, as remainingEvents bounds it. Without a
// calendar, or for a reference the calendar cannot place, the day ends 86,400 s after the reference.
Date dayEnd(Date reference, const icu::Calendar* calendar);

// The event that leads a glance, and the others.
struct CalendarRanking {
    std::optional<CalendarContent> hero{};
    CalendarContentList rest{};

    bool operator==(const CalendarRanking&) const = default;
};

// The hero is the first event that is not all-day, or the first event when all are; the rest is the
// list without every event whose id is the hero's (a duplicate of the hero goes with it).
CalendarRanking rank(const CalendarContentList& events);

}  // namespace nimbrel::CalendarGlancePolicy
