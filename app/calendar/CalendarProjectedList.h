#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/calendar/CalendarEventList.h"
#include "core/calendar/CalendarScheduleItem.h"
#include "core/calendar/CalendarStoreRecords.h"
#include "core/events/CalendarContent.h"

namespace nimbrel {

// One calendar's list of occurrences as the calendar source publishes them: each occurrence's projection
// and schedule item (CalendarEventProjection), made when first asked for and kept with the list, so that a
// reading of the same list with the same calendar makes none anew. A projection, once made, stays where it
// is for as long as the list lives: the hub's list of the day shares it. Main thread only.
class CalendarProjectedList {
public:
    // `calendar` is the store's calendar of the list's occurrences, when the store lists it.
    CalendarProjectedList(CalendarEventList events, std::optional<CalendarStoreCalendar> calendar);

    // Whether it is the list of these occurrences with this calendar.
    bool projects(const CalendarEventList& events, const std::optional<CalendarStoreCalendar>& calendar) const;
    const CalendarEventList& events() const { return events_; }
    const CalendarContent& projection(std::size_t index);
    const CalendarScheduleItem& scheduleItem(std::size_t index);
    // How many projections and schedule items it has made.
    std::size_t made() const { return made_; }

private:
    CalendarEventList events_;
    // The calendar, when listed, as the projections look it up.
    std::vector<CalendarStoreCalendar> calendars_;
    std::vector<std::optional<CalendarContent>> projections_;
    std::vector<std::optional<CalendarScheduleItem>> scheduleItems_;
    std::size_t made_ = 0;
};

}  // namespace nimbrel
