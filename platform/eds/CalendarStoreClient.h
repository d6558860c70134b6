#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/calendar/CalendarDraft.h"
#include "core/calendar/CalendarEventList.h"
#include "core/calendar/CalendarStoreRecords.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

// The user's calendar store: its calendars, the occurrences of its events in a window, and the writing
// of new events. Answers come from what the client holds, without waiting on the store; the client
// follows the window last asked for and tells its observers when what it holds changed (an event or
// calendar added, changed or removed, or the window's events read). Create and use it on the main
// thread; observers are called there.
class CalendarStoreClient {
public:
    // Whether the program may read and write the user's events. A store that asks no permission is
    // `starting` from its opening until it has answered: access then follows from whether it runs.
    enum class Access { notDetermined, starting, authorized, denied };

    // Why a save failed; the store's own message is not kept.
    struct SaveFailure {};

    virtual ~CalendarStoreClient() = default;

    // Follows the store from now on (a source that reads it has started): before the first call a client
    // may leave the store untouched, neither connecting to it nor starting it, and hold nothing.
    virtual void open() = 0;
    virtual Access access() const = 0;
    // Absent while the store answers or may yet answer; otherwise a plain sentence for the capability
    // detail ("no calendar store on this desktop").
    virtual std::optional<std::string> unavailableDetail() const = 0;
    // Asks for access; `answer` is called once on the main thread with whether it was granted.
    virtual void requestAccess(std::function<void(bool granted)> answer) = 0;

    // The event calendars, in the store's order.
    virtual std::vector<CalendarStoreCalendar> calendars() const = 0;
    // The store's calendar for new events, when it names one.
    virtual std::optional<std::string> defaultCalendarID() const = 0;
    // Follows [start, end) from now on, in place of the window followed before: the client reads the
    // occurrences that overlap it, repeating events expanded, and tells its observers once it has. Answers
    // the occurrences it holds now that overlap the window, in the calendars named, as lists of one
    // calendar each, shared and not copied: merged by their starts, then their ends, those of an earlier list
    // first among equals, they are in the store's order. A calendar may be left out while it is being read
    // (`eventsRead`): what is held of it then may be a part. Occurrences that end by `from` (the present
    // moment) may be left out: the bound of one event's occurrences counts from there.
    virtual std::vector<CalendarEventList> followEvents(Date start, Date end, Date from,
                                                        const std::vector<std::string>& calendarIDs) = 0;
    // How far the occurrences of the window last followed have been read in some calendars.
    struct EventsRead {
        // Some of them is still being opened or read, or the window was asked for since the last answer.
        bool reading = false;
        // Those that could not be opened or read, each by identifier with a plain phrase that says why
        // ("the calendar service could not be started"), in the order asked.
        std::vector<std::pair<std::string, std::string>> failures{};
        // Those read from the store's last copy of their server's calendar, which it could not bring up to
        // date (it could not reach the server), by identifier in the order asked: what `followEvents`
        // answers of them may be out of date.
        std::vector<std::string> offline{};

        bool operator==(const EventsRead&) const = default;
    };
    // How far the occurrences of the window followed last are read in the calendars named: what
    // `followEvents` answers is all of them once none is reading or failed.
    virtual EventsRead eventsRead(const std::vector<std::string>& calendarIDs) const = 0;
    using SaveResult = std::variant<CalendarStoreEvent, SaveFailure>;
    // Writes one occurrence of a new event into the calendar `calendarID`; `answer` is called once, in a
    // later turn of the main thread, with the saved record (with the identifier the store gave it).
    virtual void save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
                      std::function<void(SaveResult)> answer) = 0;

    // Called after each change of what the client holds, while the subscription lives.
    [[nodiscard]] virtual Subscription observeChanges(std::function<void()> observer) = 0;

protected:
    CalendarStoreClient() = default;
    CalendarStoreClient(const CalendarStoreClient&) = default;
    CalendarStoreClient& operator=(const CalendarStoreClient&) = default;
};

}  // namespace nimbrel
