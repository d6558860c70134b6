#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <unicode/calendar.h>

#include "app/calendar/CurrentCalendar.h"
#include "app/services/SystemSoundService.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/Date.h"
#include "core/settings/ActivitySettings.h"
#include "core/time/DelayedAction.h"
#include "core/time/TimeSource.h"
#include "core/time/WallClock.h"
#include "platform/clock/SystemClockClient.h"
#include "platform/power/SleepWakeClient.h"

namespace nimbrel {

// The calendar's sounds: the event cue when the calendar source announces an event, the previews of the
// settings page, and the hourly chime at each full hour of the local clock. The event cue sounds while
// automatic cues are allowed, calendar notifications are on and the settings ask for it; the chime is
// armed while automatic cues are allowed and the settings ask for it, and re-arms after each hour, a
// wake and a change of the clock or the time zone; a chime that wakes late stays silent. Previews
// ignore every gate but one: after stopCues() nothing sounds again. The cues play on the program's cue
// player (SystemSoundService), one sound at a time.
//
// Main thread only. The chime's wait and the re-arming observers hold a weak reference to the player;
// the wait sleeps on the monotonic clock.
class CalendarCuePlayer final {
public:
    // A chime that wakes later than this after its hour stays silent.
    static constexpr double hourlyChimeLatenessWindow = 5;

    struct Clients {
        std::shared_ptr<SleepWakeClient> wake;
        std::shared_ptr<SystemClockClient> clock;
        std::shared_ptr<SystemSoundService> sounds;
    };

    // `timeSource` and `wallClock` outlive the player. The players, when given, are called instead of the
    // cue player's chime and event cue.
    CalendarCuePlayer(TimeSource& timeSource, const WallClock& wallClock, Clients clients,
                      CalendarProvider calendarProvider, std::function<void()> hourlyChimePlayer,
                      std::function<void()> eventSoundPlayer);

    // The automatic cue of an announced event, when its gates are open.
    void playEventCue();
    void setNotificationsEnabled(bool enabled);
    void setAutomaticCuesAllowed(bool allowed);
    void setActivitySettings(const CalendarActivitySettings& settings);
    void previewEventCue();
    void previewHourlyChime();
    // Silences every cue for good (shutdown).
    void stopCues();

    // The next full hour strictly after `after` in `calendar`; an hour later when it finds none.
    static Date nextHourBoundary(Date after, const icu::Calendar* calendar);
    // The full hour the chime waits for; absent while it is not armed.
    const std::optional<Date>& hourlyChimeBoundary() const { return hourlyChimeBoundary_; }

private:
    enum class Cue { event, hourlyChime };

    // The injected player of the cue when there is one, else the cue player's sound in place of the one
    // playing.
    void play(Cue cue);
    // Stops the calendar's cue when it is the one playing; another cue plays on.
    void stopPlayingCue();
    bool chimeMaySound() const;
    void startHourlyChime();
    void armHourlyChime();
    void stopHourlyChime();
    // Every change of a gate cancels the pending chime, so one that runs may sound.
    void chime(Date boundary);

    TimeSource& timeSource_;
    const WallClock& wallClock_;
    Clients clients_;
    CalendarProvider calendarProvider_;
    std::function<void()> hourlyChimePlayer_;
    std::function<void()> eventSoundPlayer_;
    DelayedAction hourlyChimeTask_;
    std::vector<Subscription> hourlyChimeObservers_;
    std::optional<Date> hourlyChimeBoundary_;
    bool cuesHaveStopped_ = false;
    bool notificationsEnabled_ = true;
    bool automaticCuesAllowed_ = true;
    CalendarActivitySettings activitySettings_;
    ThreadAffinity affinity_{"CalendarCuePlayer"};
    LifetimeGuard<CalendarCuePlayer> lifetime_{this, "CalendarCuePlayer"};
};

}  // namespace nimbrel
