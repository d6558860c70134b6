#pragma once

#include <string>

#include "core/events/Date.h"

namespace nimbrel {

// One occurrence of one event, as the calendar's timing rules see it. All-day occurrences are never
// announced and never bring a reload forward.
struct CalendarScheduleItem {
    // The event's identifier and its start, joined by "|": the key an announcement is remembered by.
    std::string occurrenceKey{};
    Date startDate{};
    Date endDate{};
    bool isAllDay = false;

    bool operator==(const CalendarScheduleItem&) const = default;
};

}  // namespace nimbrel
