#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/calendar/CalendarDescriptor.h"
#include "core/calendar/CalendarScheduleItem.h"
#include "core/calendar/CalendarStoreRecords.h"
#include "core/events/CalendarContent.h"

namespace nimbrel {

// One occurrence of an event in the two forms the calendar source uses: what scheduling needs and what
// the island shows.
struct ScheduledCalendarProjection {
    CalendarScheduleItem item;
    CalendarContent content;
};

// How the calendar store's records become the calendar's values.
namespace CalendarEventProjection {

// The island's payload of one occurrence. `calendar` is the store's record of the occurrence's
// calendar, when known; `untitled` the text that stands for a missing title.
CalendarContent content(const CalendarStoreEvent& event, const CalendarStoreCalendar* calendar,
                        const std::string& untitled);
// The event's identifier (else its item's, else "anonymous"), "|", its start in seconds since the
// reference date, shortest decimal with a fractional part.
std::string occurrenceKey(const CalendarStoreEvent& event);
ScheduledCalendarProjection scheduled(const CalendarStoreEvent& event, const CalendarStoreCalendar* calendar,
                                      const std::string& untitled);
// Every calendar as settings and pickers list it, by title and then account title, letter case
// ignored (a missing account as empty text).
std::vector<CalendarDescriptor> descriptors(const std::vector<CalendarStoreCalendar>& calendars,
                                            const std::optional<std::string>& defaultCalendarID);
// "#RRGGBB" of a colour, each component held to 0...1 first.
std::optional<std::string> hexString(const std::optional<RGBAColor>& color);
// Trimmed; absent when absent or blank.
std::optional<std::string> nonEmpty(const std::optional<std::string>& text);

}  // namespace CalendarEventProjection

}  // namespace nimbrel
