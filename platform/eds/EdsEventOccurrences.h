#pragma once

#include <ctime>
#include <string>
#include <vector>

#include <libecal/libecal.h>

#include "core/calendar/CalendarStoreRecords.h"

namespace nimbrel {

// The occurrences of a calendar's events in a window, as the store's records: `components` are the
// calendar's event objects (each event's main object and its changed occurrences); repeating events are
// expanded, and a changed occurrence stands in for the one its main object would give. Times without a
// zone and all-day dates are read in `localZone`; zone names resolve through `client`.
std::vector<CalendarStoreEvent> eventOccurrences(const std::vector<ICalComponent*>& components, std::time_t start,
                                                 std::time_t end, ECalClient* client, ICalTimezone* localZone,
                                                 const std::string& calendarID);

// A moment as the calendar's dates hold it.
Date dateOfTime(std::time_t time);
// The moment of a date, to the second.
std::time_t timeOfDate(Date date);

}  // namespace nimbrel
