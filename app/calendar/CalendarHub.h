#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/calendar/CalendarDescriptor.h"
#include "core/calendar/CalendarMutationError.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/CalendarContent.h"
#include "core/events/CalendarContentList.h"

namespace nimbrel {

// The included calendars whose events the hub does not hold, or holds only as the store's last copy of
// their server's, as the calendar views name them.
struct CalendarsMissing {
    // Which could not be opened or read, and why (the hub's `readFailure`).
    std::optional<std::string> unread{};
    // Which are still being read (the hub's `loadingCalendars`).
    std::optional<std::string> loading{};
    // Which are shown from the store's last copy (the hub's `offlineCalendars`).
    std::optional<std::string> offline{};

    bool any() const { return unread || loading || offline; }
    bool operator==(const CalendarsMissing&) const = default;
};

// The calendar as every calendar view reads it: whether its source runs, what the calendar part can
// show, the next timed event, the rest of today's events, the store's calendars and the state of the
// last event creation. The calendar source writes it (and the program clears the creation state when
// the event form asks). Every write of an equal value notifies nobody. Main thread only.
class CalendarHub {
public:
    // What the calendar part can show.
    enum class SourceState {
        // The source is stopped.
        disabled,
        // The source has started or asks for access, and holds no event of today yet while some included
        // calendar is still being read (`loadingCalendars` says which, once the store lists them).
        loading,
        // Access to events has not been asked for yet.
        needsPermission,
        // Access is decided and is anything but full access. While the store is away (unavailable, not a
        // refusal) the day read last stays: `next` and `upcoming` hold what they held.
        denied,
        // Full access, and at least one event of today has not ended; some calendar may still be being read
        // (`loadingCalendars`): the events are those of the others.
        active,
        // Full access, and every included calendar is read (or none is included): no event of today is left.
        // Some may be read from the store's last copy (`offlineCalendars`).
        empty,
        // Full access, but an included calendar could not be opened or read (`readFailure` says which and
        // why): the events are those of the others.
        unreadable,
    };

    CalendarHub() = default;
    CalendarHub(const CalendarHub&) = delete;
    CalendarHub& operator=(const CalendarHub&) = delete;

    ObservableReader<bool> isEnabled() const { return ObservableReader(isEnabled_); }
    ObservableReader<SourceState> sourceState() const { return ObservableReader(sourceState_); }
    // The next timed event that has not ended and starts within the look-ahead (it may have begun).
    ObservableReader<std::optional<CalendarContent>> next() const { return ObservableReader(next_); }
    // Today's events that have not ended, all-day ones included, by start and then end: one list, shared by
    // every reader.
    ObservableReader<CalendarContentList> upcoming() const { return ObservableReader(upcoming_); }
    // Every event calendar of the store, the excluded ones included, by title and then account title.
    ObservableReader<std::vector<CalendarDescriptor>> calendarDescriptors() const {
        return ObservableReader(calendarDescriptors_);
    }
    ObservableReader<CalendarMutationState> mutationState() const { return ObservableReader(mutationState_); }
    // While unreadable: the calendar that could not be read, how many more could not, and why ("Work: Not a
    // directory", "Work and 2 more: the calendar service could not be started"); else none.
    ObservableReader<std::optional<std::string>> readFailure() const { return ObservableReader(readFailure_); }
    // While some included calendar is still being read and none of its events is held: which ("Work",
    // "Work and 2 more"); else none.
    ObservableReader<std::optional<std::string>> loadingCalendars() const {
        return ObservableReader(loadingCalendars_);
    }

    // While the events of some included calendar are the store's last copy of its server's calendar, which
    // the store could not bring up to date (it could not reach the server): which ("Work", "Work and 2
    // more"); else none. Such a calendar counts as read.
    ObservableReader<std::optional<std::string>> offlineCalendars() const {
        return ObservableReader(offlineCalendars_);
    }

    CalendarsMissing missing() const {
        return {.unread = readFailure_.value(),
                .loading = loadingCalendars_.value(),
                .offline = offlineCalendars_.value()};
    }

    // Whether a view may show the day's events in this state: the source loads, or has loaded with
    // full access.
    static bool showsEvents(SourceState state);
    // Whether the hub holds events read in this state: some calendar's, read whole.
    static bool holdsEvents(SourceState state) {
        return state == SourceState::active || state == SourceState::unreadable;
    }

    // --- Written by the calendar source ------------------------------------------------------------------
    void setEnabled(bool enabled);
    void setSourceState(SourceState state);
    void setNext(std::optional<CalendarContent> next);
    void setUpcoming(CalendarContentList upcoming);
    void setCalendarDescriptors(std::vector<CalendarDescriptor> descriptors);
    void setMutationState(CalendarMutationState state);
    void setReadFailure(std::optional<std::string> failure);
    void setLoadingCalendars(std::optional<std::string> calendars);
    void setOfflineCalendars(std::optional<std::string> calendars);

private:
    ObservableValue<bool> isEnabled_{false};
    ObservableValue<SourceState> sourceState_{SourceState::disabled};
    ObservableValue<std::optional<CalendarContent>> next_;
    ObservableValue<CalendarContentList> upcoming_;
    ObservableValue<std::vector<CalendarDescriptor>> calendarDescriptors_;
    ObservableValue<CalendarMutationState> mutationState_;
    ObservableValue<std::optional<std::string>> readFailure_;
    ObservableValue<std::optional<std::string>> loadingCalendars_;
    ObservableValue<std::optional<std::string>> offlineCalendars_;
    ThreadAffinity affinity_{"CalendarHub"};
};

}  // namespace nimbrel
