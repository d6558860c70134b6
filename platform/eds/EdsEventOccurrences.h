#pragma once

#include <optional>
#include <string>
#include <vector>

#include <libecal/libecal.h>

#include "core/calendar/CalendarStoreRecords.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// Where an event calendar's objects are read: the window followed, the moment from which occurrences
// count, and how the calendar's times are read (times without a zone and all-day dates in `localZone`,
// zone names through `client`).
struct EdsEventWindow {
    WallInstant start;
    WallInstant end;
    // Occurrences that end by then are left out, and do not count towards an event's bound.
    WallInstant from;
    ECalClient* client = nullptr;
    ICalTimezone* localZone = nullptr;
    std::string calendarID;
};

// The occurrences of one object of an event calendar in its window, as the store's records.
struct EdsObjectOccurrences {
    std::vector<CalendarStoreEvent> events;
    // Of a repeating event's main object, each occurrence's recurrence key (a changed occurrence of the
    // series, an object of its own with that key, stands in for it), in the order of `events`; else empty.
    std::vector<std::string> recurrenceKeys;
    // Set when the event's bound cut its occurrences short: the start of the last one kept.
    std::optional<WallInstant> cutAt;
};

// The changed occurrence an object of the store is, as its recurrence key; empty for an event's own object.
std::string objectRecurrenceKey(ICalComponent* object);

// Reads the occurrences of `object` (an event, or one changed occurrence of a series) in the window,
// repeating events expanded: at most `EarliestOccurrences::maximumPerEvent` of them, the first from
// `window.from` on. Titles, locations and notes are cut as `OutsideText` cuts them, a longer link is left
// out.
EdsObjectOccurrences objectOccurrences(ICalComponent* object, const EdsEventWindow& window);

}  // namespace nimbrel
