#pragma once

#include <optional>
#include <string>

#include <QImage>

#include "core/events/CalendarContent.h"
#include "core/events/Date.h"
#include "core/events/MediaContent.h"
#include "core/settings/SettingsEnumerations.h"
#include "core/time/Duration.h"
#include "core/time/TimerSnapshot.h"

namespace nimbrel {

// What the compact ribbon reads from the HUD store, the hubs and the wall clock, gathered in one place
// (CompactRibbonGathering) so that the ribbon itself reads plain values.
struct CompactRibbonInputs {
    // The HUD store's idle-content setting.
    IdleContent idleContent = IdleContent::nothing;
    // The media hub: now-playing content, whether its player hides it, and the artwork with the key of
    // the track it belongs to.
    std::optional<MediaContent> media{};
    bool isSuppressedBySourceApp = false;
    QImage artwork{};
    std::optional<std::string> artworkTrackKey{};
    // The timer hub: its snapshot's phase and the time left.
    TimerSnapshot::Phase timerPhase = TimerSnapshot::Phase::idle;
    std::optional<Duration> timerRemaining{};
    // The calendar hub's next upcoming timed event.
    std::optional<CalendarContent> nextCalendarEvent{};
    // The wall clock's reading as a calendar date.
    Date now{};
};

}  // namespace nimbrel
