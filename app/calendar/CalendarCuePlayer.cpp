/*
 * Decides when the calendar may make a sound and keeps the chime's wait lined up with the wall
 * clock. The chime runs as a loop: startHourlyChime() registers the observers, armHourlyChime()
 * works out the next hour and schedules chime(), and chime() arms again. A closed gate ends the
 * loop, and startHourlyChime() begins it anew once the gates are open. Event cues and previews
 * test their gates at the moment of the call and go straight to play().
 */
#include "app/calendar/CalendarCuePlayer.h"

#include <algorithm>
#include <utility>

#include "app/calendar/CalendarDate.h"
#include "core/calendar/CalendarDayArithmetic.h"

namespace nimbrel {

namespace {

constexpr double hourInSeconds = 3600;

}  // namespace

CalendarCuePlayer::CalendarCuePlayer(TimeSource& timeSource, const WallClock& wallClock, Clients clients,
                                     CalendarProvider calendarProvider, std::function<void()> hourlyChimePlayer,
                                     std::function<void()> eventSoundPlayer)
    : timeSource_(timeSource),
      wallClock_(wallClock),
      clients_(std::move(clients)),
      calendarProvider_(std::move(calendarProvider)),
      hourlyChimePlayer_(std::move(hourlyChimePlayer)),
      eventSoundPlayer_(std::move(eventSoundPlayer)) {}

// --- Cues -----------------------------------------------------------------------------------------------

void CalendarCuePlayer::play(Cue cue) {
    const bool event = cue == Cue::event;
    const std::function<void()>& injected = event ? eventSoundPlayer_ : hourlyChimePlayer_;
    // An injected player replaces the sound service for its own cue only. stopPlayingCue() speaks
    // to the service alone, so it does not reach a sound started here.
    if (injected) {
        injected();
        return;
    }
    clients_.sounds->emit(event ? SystemSoundIntent::calendarEvent : SystemSoundIntent::hourlyChime);
}

void CalendarCuePlayer::stopPlayingCue() {
    clients_.sounds->stop({SystemSoundIntent::calendarEvent, SystemSoundIntent::hourlyChime});
}

void CalendarCuePlayer::playEventCue() {
    affinity_.check();
    if (!cuesHaveStopped_ && automaticCuesAllowed_ && notificationsEnabled_ && activitySettings_.playSoundOnEvent) {
        play(Cue::event);
    }
}

void CalendarCuePlayer::previewEventCue() {
    affinity_.check();
    if (!cuesHaveStopped_) play(Cue::event);
}

void CalendarCuePlayer::previewHourlyChime() {
    affinity_.check();
    if (!cuesHaveStopped_) play(Cue::hourlyChime);
}

// The chime does not depend on this flag, so nothing is re-armed here.
void CalendarCuePlayer::setNotificationsEnabled(bool enabled) {
    affinity_.check();
    notificationsEnabled_ = enabled;
}

void CalendarCuePlayer::setActivitySettings(const CalendarActivitySettings& settings) {
    affinity_.check();
    const bool chimeChanged = settings.playHourlyChime != activitySettings_.playHourlyChime;
    activitySettings_ = settings;
    // Restarting only on a change of the chime's own switch leaves a pending wait undisturbed by
    // other settings.
    if (chimeChanged) startHourlyChime();
}

void CalendarCuePlayer::setAutomaticCuesAllowed(bool allowed) {
    affinity_.check();
    if (allowed == automaticCuesAllowed_) return;
    automaticCuesAllowed_ = allowed;
    if (!allowed) stopPlayingCue();
    // Serves both directions: it always cancels the old wait, and arms a new one only if the gates
    // are now open.
    startHourlyChime();
}

void CalendarCuePlayer::stopCues() {
    affinity_.check();
    // Nothing resets this flag, so allowing automatic cues again later still leaves
    // chimeMaySound() false.
    cuesHaveStopped_ = true;
    setAutomaticCuesAllowed(false);
    stopHourlyChime();
    // setAutomaticCuesAllowed() returns early when cues were already disallowed, yet a preview may
    // be playing then, so the stop is repeated here.
    stopPlayingCue();
}

// --- The hourly chime -----------------------------------------------------------------------------------

bool CalendarCuePlayer::chimeMaySound() const {
    return !cuesHaveStopped_ && automaticCuesAllowed_ && activitySettings_.playHourlyChime;
}

Date CalendarCuePlayer::nextHourBoundary(Date after, const icu::Calendar* calendar) {
    return CalendarDayArithmetic::nextFullHour(after, calendar)
        .value_or(Date{after.secondsSinceReferenceDate + hourInSeconds});
}

void CalendarCuePlayer::stopHourlyChime() {
    hourlyChimeTask_.cancel();
    hourlyChimeBoundary_.reset();
    hourlyChimeObservers_.clear();
}

void CalendarCuePlayer::startHourlyChime() {
    // Dropping the old observers first keeps a second start from registering them twice.
    stopHourlyChime();
    if (!chimeMaySound()) return;
    const auto rearm = [player = lifetime_.weak()] {
        if (CalendarCuePlayer* alive = player.get()) alive->armHourlyChime();
    };
    hourlyChimeObservers_.push_back(clients_.wake->observeWakes(rearm));
    hourlyChimeObservers_.push_back(clients_.clock->observeTimeZoneChanges(rearm));
    hourlyChimeObservers_.push_back(clients_.clock->observeClockChanges(rearm));
    armHourlyChime();
}

// Replaces the wait and its boundary but leaves the observers alone, so an observer can call it
// from its own callback. The wait has a fixed length taken from the wall clock, so it must be
// computed again when that clock is changed.
void CalendarCuePlayer::armHourlyChime() {
    affinity_.check();
    hourlyChimeTask_.cancel();
    hourlyChimeBoundary_.reset();
    if (!chimeMaySound()) return;
    const Date now = CalendarDate::fromWallInstant(wallClock_.now());
    const std::unique_ptr<icu::Calendar> calendar = calendarProvider_();
    const Date boundary = nextHourBoundary(now, calendar.get());
    // Waits at least a second: at 09:59:59.6 the hour is 0.4 s away, but the chime wakes near
    // 10:00:00.6, still inside the lateness window.
    const double delay = std::max(boundary.secondsSinceReferenceDate - now.secondsSinceReferenceDate, 1.0);
    hourlyChimeBoundary_ = boundary;
    hourlyChimeTask_.schedule<CalendarCuePlayer>(
        timeSource_, Duration::fromSeconds(delay).value_or(Duration::seconds(0)), lifetime_.weak(),
        [boundary](CalendarCuePlayer& player) { player.chime(boundary); });
}

void CalendarCuePlayer::chime(Date boundary) {
    const double lateness = CalendarDate::fromWallInstant(wallClock_.now()).secondsSinceReferenceDate -
                            boundary.secondsSinceReferenceDate;
    // For a 10:00:00 boundary, waking at 10:00:04 sounds and 10:00:06 does not. A negative
    // lateness, as when the clock was set back, is silent too, and the arming below then waits for
    // the hour still ahead.
    if (lateness >= 0 && lateness <= hourlyChimeLatenessWindow) play(Cue::hourlyChime);
    armHourlyChime();
}

}  // namespace nimbrel
