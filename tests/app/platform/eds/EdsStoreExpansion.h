#pragma once

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <libecal/libecal.h>

#include "core/calendar/CalendarStoreRecords.h"
#include "platform/eds/EdsEventOccurrences.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel::testing_support {

// Occurrences as the seconds since 1970 of their starts and ends.
using EdsSpans = std::vector<std::pair<std::time_t, std::time_t>>;

// An event of the day's tests in iCalendar text: its identifier and the lines that follow it.
GObjectPointer<ICalComponent> edsEventObject(const std::string& uid, const std::string& lines);

// What the store's recurrence generator gives of `object` itself, from its first occurrence, as `window`
// reads it: those that end after `window.from`, at most an event's bound of them, zone names libical's own.
EdsSpans edsStoreExpansion(ICalComponent* object, const EdsEventWindow& window);

EdsSpans edsSpansOf(const std::vector<CalendarStoreEvent>& events);

// The moment of an iCalendar UTC time ("20300612T183700Z").
std::time_t edsUtcTime(const char* stamp);

}  // namespace nimbrel::testing_support
