#pragma once

#include <optional>
#include <string>

#include "core/appearance/RGBAColor.h"
#include "core/events/Date.h"

namespace nimbrel {

// One event calendar as the calendar store gives it. Every text is outside input.
struct CalendarStoreCalendar {
    std::string id{};
    std::string title{};
    // The title of the account that holds it, untrimmed; absent without an account.
    std::optional<std::string> sourceTitle{};
    // Its colour in sRGB; absent without one. Components may lie outside 0...1.
    std::optional<RGBAColor> color{};
    bool allowsContentModifications = false;

    bool operator==(const CalendarStoreCalendar&) const = default;
};

// One occurrence of one event of the store: a repeating event gives one record per occurrence, all with
// the event's identifiers. Every text is outside input, as the store gives it.
struct CalendarStoreEvent {
    // The store's identifier of the event.
    std::optional<std::string> eventIdentifier{};
    // The identifier of the calendar item behind the occurrence, where the store has one of its own.
    std::optional<std::string> calendarItemIdentifier{};
    // Absent when the store gives no title at all.
    std::optional<std::string> title{};
    Date startDate{};
    Date endDate{};
    bool isAllDay = false;
    // The event's own link, as written.
    std::optional<std::string> url{};
    std::optional<std::string> location{};
    std::optional<std::string> notes{};
    // The calendar it belongs to; absent when the store does not say.
    std::optional<std::string> calendarID{};

    bool operator==(const CalendarStoreEvent&) const = default;
};

}  // namespace nimbrel
