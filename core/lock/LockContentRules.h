#pragma once

#include <optional>

#include "core/events/CalendarContent.h"
#include "core/events/MediaContent.h"
#include "core/time/Duration.h"
#include "core/time/TimerSnapshot.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// The timer as the lock card shows it: running or paused, with the time left when known.
struct LockTimerSnapshot {
    TimerSnapshot::Phase phase = TimerSnapshot::Phase::running;
    std::optional<Duration> remaining{};

    bool operator==(const LockTimerSnapshot&) const = default;
};

// Which one thing the lock card shows, and how its media position moves. Pure.
namespace LockContentRules {

// Live media: a track that plays or is paused; a stopped player or none is no media.
bool isLiveMedia(const std::optional<MediaContent>& media);
// A running or paused timer, its time left the hub's, else the time left when paused.
std::optional<LockTimerSnapshot> liveTimer(const TimerSnapshot& snapshot, std::optional<Duration> hubRemaining);
// The next event qualifies when it starts less than an hour from now and has not ended.
bool isImminentEvent(const CalendarContent& event, WallInstant now);
// A calendar card stays through a loading gap of its source: the calendar is enabled and loading, the
// event has not ended, and the card was confirmed no more than 10 seconds ago (and not in the future).
bool keepsCalendarThroughLoading(const CalendarContent& event, bool calendarEnabled, bool calendarLoading,
                                 std::optional<WallInstant> lastConfirmedAt, WallInstant now);
// The play position shown at `at` of a track captured at `capturedAt`: the captured position (0 when
// negative or not finite), moved on while playing, never past a known duration.
double positionAt(const MediaContent& content, WallInstant capturedAt, WallInstant at);

}  // namespace LockContentRules
}  // namespace nimbrel
