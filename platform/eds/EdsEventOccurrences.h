#pragma once

#include <optional>
#include <string>
#include <vector>

#include <libecal/libecal.h>

#include "core/calendar/CalendarStoreRecords.h"
#include "core/events/Date.h"
#include "core/time/WallInstant.h"
#include "platform/eds/EdsEventWindow.h"

namespace nimbrel {

// The occurrences of one object of an event calendar in its window, as the store's records.
struct EdsObjectOccurrences {
    std::vector<CalendarStoreEvent> events;
    // Of a changed occurrence of a series: the start of the occurrence of the series it stands in for (its
    // RECURRENCE-ID, in whatever zone it is written, read as the series' starts are).
    std::optional<Date> replaces;
    // Set when the event's bound cut its occurrences short: the start of the last one kept.
    std::optional<WallInstant> cutAt;
    // Read with a latest start: one of its occurrences in the window may start later, and is not read. Known
    // of a single event, a changed occurrence and a zoneless series; taken as so of any other series, whose
    // span after it is not worked out.
    bool startsLater = false;
    // The start of the first occurrence that starts later, when it was met (of a single event, a changed
    // occurrence and a zoneless series).
    std::optional<WallInstant> laterStart;
    // One of its times has no zone that the store reads as the program does (an all-day date, a floating
    // time, a zone the window cannot name): the store places it by a zone of its own.
    bool zoneless = false;
};

// The changed occurrence an object of the store is, as its recurrence key; empty for an event's own object.
std::string objectRecurrenceKey(ICalComponent* object);

// Reads the occurrences of `object` (an event, or one changed occurrence of a series) in the window,
// repeating events expanded: at most `EarliestOccurrences::maximumPerEvent` of them, the first from
// `window.from` on, none that starts after `latestStart` (a series' span after it is not worked out, but
// for a zoneless one's). Titles,
// locations and notes are cut as `OutsideText` cuts them, a longer link is left out.
EdsObjectOccurrences objectOccurrences(ICalComponent* object, const EdsEventWindow& window,
                                       std::optional<WallInstant> latestStart = std::nullopt);

}  // namespace nimbrel
