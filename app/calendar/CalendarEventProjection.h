#pragma once

#include <optional>
#include <string>
#include <vector>

#include <unicode/calendar.h>

#include "core/appearance/RGBAColor.h"
#include "core/calendar/CalendarDescriptor.h"
#include "core/calendar/CalendarScheduleItem.h"
#include "core/calendar/CalendarStoreRecords.h"
#include "core/events/CalendarContent.h"

namespace nimbrel {

// How the store's records become the values the calendar publishes: each occurrence in two forms, what
// its timing rules need (its schedule item) and what the island and the pages show (its projection).
namespace CalendarEventProjection {

// "#RRGGBB" of a colour, each component kept in 0...1, times 255 and rounded half away from zero; absent
// without a colour or for a component that is not a number.
std::optional<std::string> hexString(std::optional<RGBAColor> color);

// The text without surrounding white space and line breaks; absent when absent or empty.
std::optional<std::string> nonEmpty(const std::optional<std::string>& text);

// What tells one occurrence from another: the event's identifier (else its item's identifier, else
// "anonymous"), "|", and its start as seconds since the reference instant in the shortest decimal text,
// always with a fraction ("600.0", "600.25").
std::string occurrenceKey(const CalendarStoreEvent& event);

// The event as the island shows it: its identifier untrimmed, its title (the localized "Event" when the
// store gives none; an empty title stays empty), its dates, the meeting link found in its link, raw
// location or notes, and its location trimmed (absent when empty). Its calendar, found among the store's
// `calendars` by the event's calendar identifier, gives the colour text and the trimmed calendar name.
CalendarContent projection(const CalendarStoreEvent& event, const std::vector<CalendarStoreCalendar>& calendars);

// What the calendar's timing rules need of the event: its occurrence key, dates and all-day flag.
CalendarScheduleItem scheduleItem(const CalendarStoreEvent& event);

// The store's calendars for pickers and settings, none without full access to events: the account's
// title trimmed, the colour text, whether it takes new events and whether it is the store's default.
// Ordered by title and then account title (a missing account as empty text), letter case ignored,
// calendars that compare the same keeping the store's order.
std::vector<CalendarDescriptor> loadCalendarDescriptors(bool hasFullAccess,
                                                        const std::vector<CalendarStoreCalendar>& calendars,
                                                        const std::optional<std::string>& defaultCalendarID);

}  // namespace CalendarEventProjection
}  // namespace nimbrel
