#pragma once

#include <optional>
#include <string>
#include <vector>

#include <unicode/calendar.h>

#include "core/appearance/RGBAColor.h"
#include "core/events/CalendarContent.h"

namespace nimbrel {

// A calendar of the user's store as the store reports it: outside input, every text as given.
struct CalendarStoreCalendar {
    std::string identifier;
    std::string title;
    // The account (source) that holds it.
    std::optional<std::string> sourceTitle{};
    // Its colour in sRGB; the store's components may lie outside 0...1 or not be numbers.
    std::optional<RGBAColor> color{};
    bool allowsModifications = false;
};

// One occurrence of an event as the store reports it: outside input, every text as given.
struct CalendarStoreEvent {
    std::optional<std::string> eventIdentifier{};
    // The identifier of the event's item in its calendar, shared by its occurrences.
    std::optional<std::string> calendarItemIdentifier{};
    // Absent when the store gives no title at all.
    std::optional<std::string> title{};
    Date startDate{};
    Date endDate{};
    bool isAllDay = false;
    std::optional<std::string> url{};
    std::optional<std::string> location{};
    std::optional<std::string> notes{};
    std::optional<CalendarStoreCalendar> calendar{};
};

// How the store's records become the values the calendar publishes.
namespace CalendarEventProjection {

// "#RRGGBB" of a colour, each component kept in 0...1, times 255 and rounded half away from zero; absent
// without a colour or for a component that is not a number.
std::optional<std::string> hexString(std::optional<RGBAColor> color);

// The text without surrounding white space and line breaks; absent when absent or empty.
std::optional<std::string> nonEmpty(std::optional<std::string> text);

// What tells one occurrence from another: the event's identifier (else its item's identifier, else
// "anonymous"), "|", and its start as seconds since the reference instant in the shortest decimal text,
// always with a fraction ("600.0", "600.25").
std::string occurrenceKey(const CalendarStoreEvent& event);

// The event as the island shows it: its identifier untrimmed, its title (the localized "Event" when the
// store gives none; an empty title stays empty), its dates, the meeting link found in its link, raw
// location or notes, its calendar's colour text, and its location and calendar title trimmed (absent
// when empty).
CalendarContent projection(const CalendarStoreEvent& event);

// The events of today (the day of `now` in `calendar`) that have not ended at `now`, by start and then
// end; those begun on an earlier day stay while they run.
std::vector<CalendarContent> remainingToday(const std::vector<CalendarContent>& events, Date now,
                                            const icu::Calendar* calendar);

}  // namespace CalendarEventProjection
}  // namespace nimbrel
