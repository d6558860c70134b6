#pragma once

#include <libecal/libecal.h>

#include "platform/eds/EdsEventWindow.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

// The store's recurrence generator walks a series from its first occurrence: an event repeating every
// minute for five years is millions of steps before a window of today. It steps in the fields of the
// series' zone, and where that zone's clocks change it carries the change into the series (a step across a
// skipped hour can move the rest of the series on by that hour), which no later start can know unless the
// change is a whole number of the series' periods: then the series stays in its place among them. So a
// series that repeats every few seconds, minutes or hours (one rule, no exception rule), whose start and end
// are times in UTC or in a zone (the window's `localZone` for floating times), that began long before
// `window.from`, and each of whose zones changed its clocks only by whole numbers of its periods from two
// days before it began to `window.from` (not at all for a rule with a count or BY parts, whose occurrences
// skipped at a change cannot be counted) is read from a copy whose first occurrence is a whole number of its
// periods later in its own fields, still two days and the event's length (by DTEND or DURATION) before
// `window.from`, and whose occurrences last as long (a rule with a count keeps the count of those left; one
// with a count and BY parts is not moved). The zones' definitions tell their changes; a change after
// `window.from` takes no part. libical's definitions of zones whose clocks no longer change (Sao Paulo's,
// Istanbul's) end in an observance dated 2038 that changes nothing: it takes no part either, so their series
// are moved by the same rules as any other. Such a copy gives the same occurrences from `window.from` on
// without walking five years of minutes. Null when the object is read as it is.
GObjectPointer<ICalComponent> seriesStartingNear(ICalComponent* object, const EdsEventWindow& window);

}  // namespace nimbrel
