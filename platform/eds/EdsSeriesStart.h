#pragma once

#include <libecal/libecal.h>

#include "core/time/WallInstant.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

// The store's recurrence generator walks a series from its first occurrence: an event repeating every
// minute for five years is millions of steps before a window of today. For a series that repeats every
// few seconds, minutes or hours (one rule, no exception rule) and began long before `moment`, this is a
// copy of `object` whose first occurrence is a whole number of its periods later, still two days and the
// event's length before `moment` (more than any zone's offset and shift), so that it gives the same
// occurrences from then on (a rule with a count keeps the count of those left; one with a count and
// BY parts, whose skipped occurrences cannot be counted, is not moved). Null when the object is read as
// it is.
GObjectPointer<ICalComponent> seriesStartingNear(ICalComponent* object, WallInstant moment);

}  // namespace nimbrel
