/*
 * Makes a list of occurrences once in a shared, constant block, and shortens it by copying the
 * pointer and lowering the count.
 */
#include "core/calendar/CalendarEventList.h"

#include <algorithm>
#include <utility>

namespace nimbrel {

CalendarEventList::CalendarEventList(std::string calendarID, std::vector<CalendarStoreEvent> events)
    : made_(std::make_shared<const Made>(Made{std::move(calendarID), std::move(events)})),
      size_(made_->events.size()) {}

const std::string& CalendarEventList::calendarID() const {
    static const std::string none;
    return made_ ? made_->calendarID : none;
}

const CalendarStoreEvent* CalendarEventList::begin() const {
    return made_ ? made_->events.data() : nullptr;
}

CalendarEventList CalendarEventList::first(std::size_t count) const {
    CalendarEventList part = *this;
    // Bounded by this list's own size, not the making's: a part of 3 asked for 5 stays at 3.
    part.size_ = std::min(count, size_);
    return part;
}

}  // namespace nimbrel
