#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/calendar/CalendarCuePlayer.h"
#include "app/calendar/CalendarDayReading.h"
#include "app/calendar/CalendarEventProjection.h"
#include "app/calendar/CalendarHub.h"
#include "app/calendar/CalendarReadLedger.h"
#include "app/calendar/CurrentCalendar.h"
#include "app/services/SystemSoundService.h"
#include "core/calendar/CalendarDraft.h"
#include "core/calendar/CalendarSchedulingPolicy.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDSource.h"
#include "core/time/DelayedAction.h"
#include "core/time/TimeSource.h"
#include "core/time/WallClock.h"
#include "platform/clock/SystemClockClient.h"
#include "platform/eds/CalendarStoreClient.h"
#include "platform/power/SleepWakeClient.h"

namespace nimbrel {

// The content source of calendar events. Its start opens the store (`CalendarStoreClient::open`); while
// it runs it reads the store's calendars and the events of today and tomorrow into its hub (the rest of
// today, the next timed event within the look-ahead), announces the next event `leadMinutes` before it
// starts as a "calendar.next" peek (with a join button when it carries a meeting link; while a calendar is
// still loading, only once it has begun, as one not yet read may hold an earlier event), and reads the
// store again at the next midnight, event end or look-ahead entry, and after each store change, wake and
// time-zone change; a store of many occurrences is read a slice at a time, one turn of the main loop each,
// and published once all are, each occurrence projected once for as long as its calendar's list stands
// (CalendarDayReading). Each calendar stands for itself (CalendarReadLedger): the hub shows the events of
// the calendars read whole, or whose last whole read of the same days stands in while the store reads them
// again, and names those still loading, those that could not be read, and those shown from the store's last
// copy of their server's calendar (offline), so that a day not read never reads as a clear one and an old
// copy never passes for an up-to-date one. While the store is away (it says why it is unavailable) the day
// it read last stays on show (one it was reading when the store went is read to its end), and the hub says
// the calendars are unavailable (denied). It writes new events into a writable calendar. Its cue player
// sounds the cue of each announced event and, apart from the source's running, the hourly chime.
//
// Main thread only. Waiting tasks, observers and store answers hold a weak reference to the source;
// the tasks sleep on the monotonic clock.
class CalendarSource final : public HUDSource {
    class Passkey {
        friend class CalendarSource;
        explicit Passkey() = default;
    };

public:
    static constexpr std::size_t streamCapacity = 4;
    static constexpr std::string_view peekSemanticKey = "calendar.next";
    static constexpr std::string_view joinActionID = "calendar.join";

    struct Clients {
        std::shared_ptr<CalendarStoreClient> store;
        std::shared_ptr<SleepWakeClient> wake;
        std::shared_ptr<SystemClockClient> clock;
        std::shared_ptr<SystemSoundService> sounds;
    };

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
    // The event cue and the hourly chime, with their gates and previews.
    CalendarCuePlayer& cues() { return cues_; }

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

    // For the diagnostics report.
    const std::set<std::string>& announcedOccurrenceKeys() const { return announcedOccurrenceKeys_; }

    // The most occurrences one turn of the main loop projects anew: a reading of more goes on in later turns,
    // and publishes once all are read.
    static constexpr std::size_t readingSlice = 1'000;

private:
    struct Reading;

    // Reads the day again, while the source lives.
    std::function<void()> reloader();
    void observeForReload();
    // Projects the next slice of `reading_`, and then the next in a later turn, or publishes what was read.
    void readSlice();
    void publishReading();
    // Clears the day shown and what speaks of its reading.
    void clearProjections(bool clearCalendarDescriptors);
    // Clears what speaks of the day's reading (which calendars are loading, failed or offline) and the
    // plans made from it; the day shown and the last whole reads stay.
    void clearReadingState(bool clearCalendarDescriptors);
    void publishDisabled();
    void scheduleNextPeek(const Reading& reading, double lookaheadSeconds);
    void scheduleMaintenance(const std::vector<CalendarScheduleItem>& items, Date now, double lookaheadSeconds,
                             const icu::Calendar* calendar);
    void announce(const CalendarContent& content, const std::string& occurrenceKey);
    void emitPeek(const CalendarContent& content);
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
    CalendarCuePlayer cues_;
    std::shared_ptr<CalendarHub> hub_;
    SourceEventStream stream_;
    std::vector<Subscription> observers_;
    Executor& mainExecutor_;
    DelayedAction peekTask_;
    DelayedAction maintenanceTask_;
    // The reading under way, and the count of readings begun: a later turn goes on with only the latest.
    std::unique_ptr<Reading> reading_;
    // The reading published last, which the hub shows while nothing else wrote it since, with the
    // projections that serve the next.
    std::unique_ptr<Reading> published_;
    std::uint64_t readingGeneration_ = 0;
    // The last whole read of each calendar, which stands for it while the store reads it again.
    CalendarReadLedger ledger_;
    bool enabled_ = false;
    double lookaheadHours_ = 8.0;
    int leadMinutes_ = 5;
    std::set<std::string> excludedCalendarIDs_;
    std::set<std::string> announcedOccurrenceKeys_;
    ThreadAffinity affinity_{"CalendarSource"};
    LifetimeGuard<CalendarSource> lifetime_{this, "CalendarSource"};
};

}  // namespace nimbrel
