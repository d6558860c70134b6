#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <unicode/calendar.h>

#include "app/calendar/CalendarEventProjection.h"
#include "app/calendar/CalendarHub.h"
#include "core/calendar/CalendarDraft.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDSource.h"
#include "core/settings/ActivitySettings.h"
#include "core/time/DelayedAction.h"
#include "core/time/TimeSource.h"
#include "core/time/WallClock.h"
#include "platform/SleepWakeClient.h"
#include "platform/SoundCueClient.h"
#include "platform/SystemClockClient.h"
#include "platform/eds/CalendarStoreClient.h"

namespace nimbrel {

// The content source of calendar events. While it runs it reads the store's calendars and the events of
// today and tomorrow into its hub (the rest of today, the next timed event within the look-ahead),
// announces the next event `leadMinutes` before it starts as a "calendar.next" peek (with a join button
// when it carries a meeting link), and reads the store again at the next midnight, event end or
// look-ahead entry, and after each store change, wake and time-zone change. It writes new events into a
// writable calendar. Apart from the source's running it sounds the hourly chime at each full hour of the
// local clock, while the chime is switched on and automatic cues are allowed.
//
// Main thread only. Waiting tasks hold the source weakly and sleep on the monotonic clock.
class CalendarSource final : public HUDSource, public std::enable_shared_from_this<CalendarSource> {
    class Passkey {
        friend class CalendarSource;
        explicit Passkey() = default;
    };

public:
    static constexpr std::size_t streamCapacity = 4;
    static constexpr std::string_view peekSemanticKey = "calendar.next";
    static constexpr std::string_view joinActionID = "calendar.join";
    // The program's own cues for the event and the hourly chime, and their volumes.
    static constexpr std::string_view eventCueName = "bright-bell";
    static constexpr double eventCueVolume = 0.4;
    static constexpr std::string_view hourlyChimeCueName = "glass-tick";
    static constexpr double hourlyChimeVolume = 0.25;
    // A chime that wakes later than this after its hour stays silent.
    static constexpr double hourlyChimeLatenessWindow = 5;

    struct Clients {
        std::shared_ptr<CalendarStoreClient> store;
        std::shared_ptr<SleepWakeClient> wake;
        std::shared_ptr<SystemClockClient> clock;
        std::shared_ptr<SoundCueClient> sounds;
    };

    // The calendar system days and hours are counted in, asked anew at each use (the user's current one).
    using CalendarProvider = std::function<std::unique_ptr<icu::Calendar>()>;

    // `timeSource`, `wallClock` and `mainExecutor` outlive the source. The players, when given, are
    // called instead of the event cue and the chime.
    static std::shared_ptr<CalendarSource> create(TimeSource& timeSource, const WallClock& wallClock,
                                                  Executor& mainExecutor, Clients clients,
                                                  CalendarProvider calendarProvider,
                                                  std::function<void()> hourlyChimePlayer = {},
                                                  std::function<void()> eventSoundPlayer = {});
    CalendarSource(Passkey, TimeSource& timeSource, const WallClock& wallClock, Executor& mainExecutor, Clients clients,
                   CalendarProvider calendarProvider, std::function<void()> hourlyChimePlayer,
                   std::function<void()> eventSoundPlayer);
    ~CalendarSource() override;

    const CalendarHub& hub() const { return *hub_; }
    std::shared_ptr<CalendarHub> sharedHub() const { return hub_; }

    // --- HUDSource ---------------------------------------------------------------------------------------
    const SourceID& id() const override { return SourceID::calendar(); }
    std::shared_ptr<SourceEventStream::Stream> events() override;
    SourceCapabilities capabilities() const override;
    // Never fails.
    void start() override;
    void stop() noexcept override;

    // Asks the store for access; `answer` hears whether it was granted, after the source has reloaded
    // (or, stopped meanwhile, cleared its hub).
    void requestAccess(std::function<void(bool)> answer);
    // Stored as given; a change reloads a running source.
    void updateSettings(double lookaheadHours, int leadMinutes, std::set<std::string> excludedCalendarIDs);
    // Reads the store again and publishes; nothing while stopped. Safe at any time.
    void reload();
    using CreationResult = std::variant<CalendarContent, CalendarMutationError>;
    // Validates the draft and writes it into the chosen (or the store's default, or the first) writable
    // calendar; the hub's mutation state follows the attempt. `answer`, when given, hears the outcome
    // once: at once when the draft or the calendar is refused, after the store's answer otherwise.
    void createEvent(const CalendarDraft& draft, std::function<void(CreationResult)> answer = {});
    // Clears a finished creation state.
    void clearMutationState();

    // --- Cues ----------------------------------------------------------------------------------------------
    void setNotificationsEnabled(bool enabled);
    void setAutomaticCuesAllowed(bool allowed);
    void setActivitySettings(const CalendarActivitySettings& settings);
    void previewEventCue();
    void previewHourlyChime();
    // Silences every cue for good (shutdown).
    void stopCues();

    // The next full hour strictly after `after` in `calendar`; an hour later when it finds none.
    static Date nextHourBoundary(Date after, const icu::Calendar* calendar);

    // For the diagnostics report.
    const std::set<std::string>& announcedOccurrenceKeys() const { return announcedOccurrenceKeys_; }
    // The full hour the chime waits for; absent while it is not armed.
    const std::optional<Date>& hourlyChimeBoundary() const { return hourlyChimeBoundary_; }

private:
    enum class Cue { event, hourlyChime };

    Date wallNow() const;
    void observeForReload();
    void clearProjections(bool clearCalendarDescriptors);
    void publishDisabled();
    void scheduleNextPeek(const std::vector<ScheduledCalendarProjection>& active, Date now, double lookaheadSeconds);
    void scheduleMaintenance(const std::vector<CalendarScheduleItem>& items, Date now, double lookaheadSeconds,
                             const icu::Calendar* calendar);
    void announce(const CalendarContent& content, const std::string& occurrenceKey);
    void emitPeek(const CalendarContent& content);
    void play(Cue cue);
    bool chimeMaySound() const;
    void armHourlyChime();
    void stopHourlyChime();
    void startHourlyChime();
    void chime(Date boundary, std::uint64_t generation);
    std::variant<CalendarStoreCalendar, CalendarMutationError> writableCalendar(
        const std::optional<std::string>& requestedID) const;
    void finishMutation(CalendarMutationError error, const std::function<void(CreationResult)>& answer);
    void finishSave(const CalendarStoreClient::SaveResult& saved, const CalendarStoreCalendar& target,
                    const std::function<void(CreationResult)>& answer);

    // Runs `action` on the source after `delaySeconds`, in place of what `task` held.
    void scheduleAfter(DelayedAction& task, double delaySeconds, std::function<void(CalendarSource&)> action);

    TimeSource& timeSource_;
    const WallClock& wallClock_;
    Clients clients_;
    CalendarProvider calendarProvider_;
    std::function<void()> hourlyChimePlayer_;
    std::function<void()> eventSoundPlayer_;
    std::shared_ptr<CalendarHub> hub_;
    SourceEventStream stream_;
    std::vector<Subscription> observers_;
    DelayedAction peekTask_;
    DelayedAction maintenanceTask_;
    DelayedAction hourlyChimeTask_;
    std::vector<Subscription> hourlyChimeObservers_;
    std::uint64_t hourlyChimeGeneration_ = 0;
    std::optional<Date> hourlyChimeBoundary_;
    bool cuePlaying_ = false;
    bool cuesHaveStopped_ = false;
    bool enabled_ = false;
    bool accessRequested_ = false;
    double lookaheadHours_ = 8.0;
    int leadMinutes_ = 5;
    std::set<std::string> excludedCalendarIDs_;
    std::set<std::string> announcedOccurrenceKeys_;
    bool notificationsEnabled_ = true;
    bool automaticCuesAllowed_ = true;
    CalendarActivitySettings activitySettings_;
    ThreadAffinity affinity_{"CalendarSource"};
};

}  // namespace nimbrel
