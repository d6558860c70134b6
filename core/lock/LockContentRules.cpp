/*
 * Pure rules that decide whether media, a timer or a calendar event counts as content for the lock
 * card, and where a track's position stands. The caller passes in the current time, so the same
 * arguments give the same answer.
 */
#include "core/lock/LockContentRules.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::LockContentRules {

namespace {

constexpr double imminenceSeconds = 3600;
constexpr Duration calendarHold = Duration::seconds(10);

double secondsOf(WallInstant instant) {
    return instant.secondsSinceReferenceDate();
}

}  // namespace

bool isLiveMedia(const std::optional<MediaContent>& media) {
    return media && media->state != MediaContent::PlayerState::stopped;
}

std::optional<LockTimerSnapshot> liveTimer(const TimerSnapshot& snapshot, std::optional<Duration> hubRemaining) {
    if (snapshot.phase != TimerSnapshot::Phase::running && snapshot.phase != TimerSnapshot::Phase::paused) {
        return std::nullopt;
    }
    return LockTimerSnapshot{.phase = snapshot.phase,
                             .remaining = hubRemaining ? hubRemaining : snapshot.remainingWhenPaused};
}

bool isImminentEvent(const CalendarContent& event, WallInstant now) {
    const double nowSeconds = secondsOf(now);
    // An event already under way has a negative difference and passes the first test, so only its
    // end rules it out. One that starts in exactly 3600 seconds does not qualify.
    return event.startDate.secondsSinceReferenceDate - nowSeconds < imminenceSeconds &&
           event.endDate.secondsSinceReferenceDate > nowSeconds;
}

bool keepsCalendarThroughLoading(const CalendarContent& event, bool calendarEnabled, bool calendarLoading,
                                 std::optional<WallInstant> lastConfirmedAt, WallInstant now) {
    if (!calendarEnabled || !calendarLoading || !lastConfirmedAt) return false;
    if (!(event.endDate.secondsSinceReferenceDate > secondsOf(now))) return false;
    const Duration since = now - *lastConfirmedAt;
    // The lower bound matters when the wall clock is set back: the confirmation then lies in the
    // future and would otherwise count as recent.
    return since >= Duration::zero() && since <= calendarHold;
}

double positionAt(const MediaContent& content, WallInstant capturedAt, WallInstant at) {
    double position = content.positionSeconds;
    if (!std::isfinite(position) || position < 0) position = 0;
    if (content.state == MediaContent::PlayerState::playing) {
        // Time before the capture adds nothing. A track playing at 50 seconds, captured 12 seconds
        // ago, reaches 62, which a duration of 60 cuts to 60.
        const double elapsed = (at - capturedAt).timeInterval();
        if (std::isfinite(elapsed)) position += std::max(elapsed, 0.0);
    }
    if (content.durationSeconds && std::isfinite(*content.durationSeconds) && *content.durationSeconds >= 0) {
        position = std::min(position, *content.durationSeconds);
    }
    return position;
}

}  // namespace nimbrel::LockContentRules
