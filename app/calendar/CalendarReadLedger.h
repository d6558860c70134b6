#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/CalendarEventList.h"
#include "core/calendar/CalendarSchedulingPolicy.h"

namespace nimbrel {

// What stands for each included calendar on the days the calendar source shows, and the last whole read
// of each one. A calendar the store has read whole stands with the events it holds now; one the store is
// reading again (after a change, through a restart of its backend) stands with its last whole read of the
// same days; one being read with no such read is loading, and one that could not be read has failed:
// neither has events in the day, so a day that was not read never reads as a clear one, while the other
// calendars' events show. A calendar read from the store's last copy of its server's stands with that copy,
// named offline, and so does its last whole read while it stands in.
class CalendarReadLedger {
public:
    using Days = CalendarSchedulingPolicy::DateInterval;

    // How far the store has read one included calendar of the days followed.
    struct CalendarRead {
        std::string id;
        // Still being opened or read.
        bool reading = false;
        // Why it could not be opened or read; none while it is read or being read.
        std::optional<std::string> failure{};
        // Read from the store's last copy of its server's calendar, which the store could not bring up to
        // date.
        bool offline = false;
    };

    // The day to show.
    struct Day {
        // The events of the calendars in `whole`: the store's lists of those it has read whole, in the order
        // given, then the last whole reads of those it reads again, in the order kept.
        std::vector<CalendarEventList> lists{};
        std::set<std::string> whole{};
        // The calendars being read with no whole read of the days, in the order asked.
        std::vector<std::string> loading{};
        // The calendars that could not be read, each with why, in the order asked.
        std::vector<std::pair<std::string, std::string>> failed{};
        // Those of `whole` that stand with an offline read (the store's, or their last whole read), in the
        // order asked.
        std::vector<std::string> offline{};
    };

    // The day of `reads` (one per included calendar), from `held` (the store's lists of the included
    // calendars on `days` now) and the last whole reads kept; no event is copied. Its lists are kept from now
    // on as the last whole reads of the calendars in its `whole`, in place of every read kept before: a
    // calendar the store reads again stands with the latest whole read known of it, whether or not a day with
    // it was shown.
    Day read(const Days& days, const std::vector<CalendarRead>& reads, std::vector<CalendarEventList> held);
    // Forgets every read.
    void clear();

private:
    std::optional<Days> days_;
    std::vector<CalendarEventList> lists_;
    std::set<std::string> whole_;
    std::set<std::string> offline_;
};

}  // namespace nimbrel
