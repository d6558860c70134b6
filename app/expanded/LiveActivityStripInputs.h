#pragma once

#include <optional>

#include "core/events/CalendarContent.h"
#include "core/events/Date.h"
#include "core/events/MediaContent.h"
#include "core/time/Duration.h"
#include "core/time/TimerSnapshot.h"

namespace nimbrel {

// What the live-activity strip reads from the hubs, the HUD store and the wall clock, gathered in one
// place (LiveActivityGathering) so that the strip itself reads plain values.
struct LiveActivityStripInputs {
    // The media hub's now-playing content: the Now page shows media while there is some.
    std::optional<MediaContent> media{};
    // The phase of the countdown timer's snapshot and the timer hub's remaining time.
    TimerSnapshot::Phase timerPhase = TimerSnapshot::Phase::idle;
    std::optional<Duration> timerRemaining{};
    // The calendar hub's next upcoming timed event.
    std::optional<CalendarContent> nextCalendarEvent{};
    // The items on the file shelf and in the clipboard history.
    int shelfFileCount = 0;
    int clipboardEntryCount = 0;
    // The wall clock's reading as a calendar date.
    Date now{};
};

}  // namespace nimbrel
