#pragma once

#include <libecal/libecal.h>

#include "platform/eds/EdsEventWindow.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

// The store's recurrence generator walks a series from its first occurrence: an event repeating every
// minute for five years is millions of steps before a window of today. It steps in the fields of the
// series' zone, and where that zone's clocks change it carries each change into the series (a step into a
// skipped hour moves the rest of the series on by that hour), which no later start can know. So only a
// series whose times keep one offset from UTC is read from near the window: for a series that repeats
// every few seconds, minutes or hours (one rule, no exception rule), whose start and end are times in UTC
// or in a zone that has not changed its clocks since two days before the series began (the window's
// `localZone` for floating times), and that began long before `window.from`, this is a copy of `object`
// whose first occurrence is a whole number of its periods later, still two days and the event's length
// (by DTEND or DURATION) before `window.from`, so that it gives the same occurrences from then on (a rule
// with a count keeps the count of those left; one with a count and BY parts, whose skipped occurrences
// cannot be counted, is not moved). Null when the object is read as it is.
GObjectPointer<ICalComponent> seriesStartingNear(ICalComponent* object, const EdsEventWindow& window);

}  // namespace nimbrel
