#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/calendar/CalendarStoreRecords.h"

namespace nimbrel {

// Occurrences of one calendar in a window, in order of their starts, then their ends: made once and shared
// by every holder, never changed, so that handing them on copies none. A list may be the first part of one
// made before (`first`), as a bound on a window leaves the later occurrences out.
class CalendarEventList {
public:
    CalendarEventList() = default;
    // `events` of the calendar `calendarID`, in the order above.
    CalendarEventList(std::string calendarID, std::vector<CalendarStoreEvent> events);

    // Empty for a list made empty.
    const std::string& calendarID() const;
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const CalendarStoreEvent* begin() const;
    const CalendarStoreEvent* end() const { return begin() + size_; }
    const CalendarStoreEvent& operator[](std::size_t index) const { return begin()[index]; }
    // Its first `count` occurrences; all of them when it holds no more.
    CalendarEventList first(std::size_t count) const;
    // The making it is of: lists of one making are it or its first parts.
    const void* making() const { return made_.get(); }
    // Whether both are the same occurrences of one making, which neither list looks into.
    bool isSameAs(const CalendarEventList& other) const { return made_ == other.made_ && size_ == other.size_; }

private:
    struct Made {
        std::string calendarID;
        std::vector<CalendarStoreEvent> events;
    };

    std::shared_ptr<const Made> made_;
    std::size_t size_ = 0;
};

}  // namespace nimbrel
