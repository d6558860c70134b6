#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/calendar/CalendarProjectedList.h"
#include "core/calendar/CalendarScheduleItem.h"
#include "core/events/CalendarContent.h"
#include "core/events/CalendarContentList.h"
#include "core/events/Date.h"

namespace nimbrel {

// One reading of the day by the calendar source, from the lists that stand for its calendars
// (CalendarReadLedger): their occurrences in order of their starts, then their ends (those of an earlier
// list first among equals), and of them the rest of today shown (as CalendarGlancePolicy::remainingEvents
// gives it) and the timed ones that have not ended, planned from. An occurrence is projected only when it is
// shown or planned from, and once for as long as its list stands (CalendarProjectedList): a reading of the
// lists of the reading before costs no projection, and takes its order again. Main thread only.
class CalendarDayReading {
public:
    // An occurrence: its list among the reading's, and its place in that list.
    struct Place {
        std::uint32_t list = 0;
        std::uint32_t index = 0;

        bool operator==(const Place&) const = default;
    };
    using Lists = std::vector<std::shared_ptr<CalendarProjectedList>>;

    // The day at `now`, today ending at `endOfToday`. `before`, when given, is an earlier reading.
    CalendarDayReading(Lists lists, Date now, Date endOfToday, const CalendarDayReading* before);

    const Lists& lists() const { return lists_; }
    // Looks at the occurrences in order until `slice` of them were projected anew, or all were looked at;
    // true once all were.
    bool readSlice(std::size_t slice);
    // Of the occurrences looked at, those shown and those planned from, in order.
    const std::vector<Place>& shown() const { return shown_; }
    const std::vector<Place>& planned() const { return planned_; }
    // Whether it shows (or plans from) the same occurrences as `other`, projected alike.
    bool showsAs(const CalendarDayReading& other) const { return lists_ == other.lists_ && shown_ == other.shown_; }
    bool plansAs(const CalendarDayReading& other) const { return lists_ == other.lists_ && planned_ == other.planned_; }
    // The projections of those shown, shared with their lists (which the list keeps), and the schedule items
    // of those planned from.
    CalendarContentList upcoming() const;
    std::vector<CalendarScheduleItem> scheduleItems() const;
    const CalendarContent& projection(Place place) const { return lists_[place.list]->projection(place.index); }

private:
    Lists lists_;
    Date now_;
    Date endOfToday_;
    // Every occurrence of the lists in order; shared with the readings of the same lists.
    std::shared_ptr<const std::vector<Place>> order_;
    // How many of them have been looked at.
    std::size_t read_ = 0;
    std::vector<Place> shown_;
    std::vector<Place> planned_;
};

}  // namespace nimbrel
