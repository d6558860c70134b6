#pragma once

#include <optional>
#include <string>

#include "core/events/Date.h"

namespace nimbrel {

// The next calendar event.
struct CalendarContent {
    // The calendar store's identifier of the event.
    std::optional<std::string> eventIdentifier{};
    std::string title{};
    Date startDate{};
    Date endDate{};
    bool isAllDay = false;
    // The meeting link found for the event.
    std::optional<std::string> joinURLString{};
    // "#RRGGBB", upper-case hexadecimal digits.
    std::optional<std::string> calendarColorHex{};
    std::optional<std::string> location{};
    std::optional<std::string> calendarName{};

    // The identity in lists: the event identifier (or, when absent, the title), "|", the start,
    // "|", the end; each instant as seconds since the reference instant in the shortest decimal
    // text that reads back to the same number, whole numbers with ".0" (e.g. "Standup|600.0|1800.0").
    std::string id() const;

    bool operator==(const CalendarContent& other) const;
};

}  // namespace nimbrel
