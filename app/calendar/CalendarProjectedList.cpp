/*
 * Pairs a list of occurrences with two caches of the same length, filled one index at a time on
 * first request.
 */
#include "app/calendar/CalendarProjectedList.h"

#include <utility>

#include "app/calendar/CalendarEventProjection.h"

namespace nimbrel {

// `events_` is declared before both caches, so their sizes come from the member already filled,
// not from the moved-from parameter.
CalendarProjectedList::CalendarProjectedList(CalendarEventList events, std::optional<CalendarStoreCalendar> calendar)
    : events_(std::move(events)), projections_(events_.size()), scheduleItems_(events_.size()) {
    if (calendar) calendars_.push_back(std::move(*calendar));
}

// Comparing the sizes first keeps `front()` from being called on an empty vector when a calendar
// is given but none was kept.
bool CalendarProjectedList::projects(const CalendarEventList& events,
                                     const std::optional<CalendarStoreCalendar>& calendar) const {
    return events_.isSameAs(events) && calendars_.size() == (calendar ? 1U : 0U) &&
           (!calendar || calendars_.front() == *calendar);
}

// The cache never changes length after construction, so returned references stay valid. The index
// is not checked and must be below the list's size.
const CalendarContent& CalendarProjectedList::projection(std::size_t index) {
    std::optional<CalendarContent>& projected = projections_[index];
    if (!projected) {
        projected = CalendarEventProjection::projection(events_[index], calendars_);
        ++made_;
    }
    return *projected;
}

const CalendarScheduleItem& CalendarProjectedList::scheduleItem(std::size_t index) {
    std::optional<CalendarScheduleItem>& item = scheduleItems_[index];
    if (!item) {
        item = CalendarEventProjection::scheduleItem(events_[index]);
        ++made_;
    }
    return *item;
}

}  // namespace nimbrel
