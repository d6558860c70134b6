#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/CalendarEventList.h"
#include "core/time/WallInstant.h"
#include "platform/eds/EdsCalendarOccurrences.h"

namespace nimbrel {

// The occurrences the calendar session's snapshots hand on. Of each calendar read whole, a list of those
// that overlap the window (`CalendarEventList`), made once after its occurrences changed and shared by
// every snapshot after, so that a snapshot copies nothing of a calendar that did not change; of a calendar
// being read, none: what it holds meanwhile may be a part, which no one shows; of one whose occurrences
// left out for the bound are read again, those that start before the moment they are read from, all of
// which it holds. Of all calendars, those being read counted too, at most
// `EarliestOccurrences::maximumPerWindow` that start first are handed on (of those that start at the
// latest start kept, the first in the calendars' order): each list is then its first part. Used on the
// session's thread.
class EdsEventLists {
public:
    using Window = std::pair<WallInstant, WallInstant>;

    // A calendar of the session whose occurrences may be handed on (none that failed).
    struct Calendar {
        std::string id;
        const EdsCalendarOccurrences* occurrences = nullptr;
        // Neither being connected nor read.
        bool whole = false;
    };

    // The calendar's occurrences changed since its list was made: it is made anew.
    void changed(const std::string& calendarID) { made_.erase(calendarID); }
    void changedAll() { made_.clear(); }
    // The lists of the calendars read whole, in the order of `calendars`, none empty. Every occurrence held
    // ends after the window's start (`window`: none before a window is followed).
    std::vector<CalendarEventList> lists(const std::vector<Calendar>& calendars, const std::optional<Window>& window);
    // The start of the latest occurrence kept when the last lists were cut to the bound: once the moment
    // read from passes it, the occurrences that ended by then make room for those cut.
    std::optional<WallInstant> latestKept() const { return latestKept_; }

private:
    struct Made {
        // Every occurrence held, in order of their starts, then their ends.
        CalendarEventList held;
        // How many of them are handed on below the bound: the first ones, those that overlap the window and
        // are known to be all that start so early.
        std::size_t handedOn = 0;
    };
    static Made make(const Calendar& calendar, const Window& window);
    // How many of each calendar's occurrences are kept under the bound on the window, in the order of
    // `calendars`: the count of the occurrences that start first, over the starts each calendar shows; none
    // when they are not more than the bound.
    std::vector<std::size_t> cut(const std::vector<Calendar>& calendars);

    std::optional<Window> window_;
    std::map<std::string, Made> made_;
    std::optional<WallInstant> latestKept_;
};

}  // namespace nimbrel
