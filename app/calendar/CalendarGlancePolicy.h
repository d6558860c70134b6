#pragma once

#include <optional>
#include <vector>

#include <unicode/calendar.h>

#include "core/events/CalendarContent.h"

namespace nimbrel::CalendarGlancePolicy {

// The events of a day that have not ended at `now`: those ending strictly after `now` and starting
// strictly before the end of the day of `day` (absent: of `now`) in `calendar`, whatever day they
// began on. Ordered by start, then by end; events equal in both keep their given order. The day ends
// one calendar day after its start of day (23 or 25 hours across a clock change), or 86,400 s after it
// when the calendar cannot add the day.
std::vector<CalendarContent> remainingEvents(const std::vector<CalendarContent>& events, Date now,
                                             std::optional<Date> day, const icu::Calendar* calendar);

// The end of the day that holds `reference` in `calendar`, as remainingEvents bounds it. Without a
// calendar, or for a reference the calendar cannot place, the day ends 86,400 s after the reference.
Date dayEnd(Date reference, const icu::Calendar* calendar);

}  // namespace nimbrel::CalendarGlancePolicy
