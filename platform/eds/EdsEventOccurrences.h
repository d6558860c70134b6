#pragma once

#include <string>
#include <vector>

#include <libecal/libecal.h>

#include "core/calendar/CalendarStoreRecords.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// The occurrences of a calendar's events in a window, as the store's records: `components` are the
// calendar's event objects (each event's main object and its changed occurrences); repeating events are
// expanded, and a changed occurrence stands in for the one its main object would give. Times without a
// zone and all-day dates are read in `localZone`; zone names resolve through `client`. Bounded as
// `EarliestOccurrences` bounds them; titles, locations and notes cut as `OutsideText` cuts them, a longer
// link left out.
std::vector<CalendarStoreEvent> eventOccurrences(const std::vector<ICalComponent*>& components, WallInstant start,
                                                 WallInstant end, ECalClient* client, ICalTimezone* localZone,
                                                 const std::string& calendarID);

}  // namespace nimbrel
