#pragma once

#include <optional>
#include <string>
#include <variant>

#include <unicode/calendar.h>

#include "core/calendar/CalendarMutationError.h"
#include "core/events/Date.h"

namespace nimbrel {

struct ValidatedCalendarDraft;

// The input of a new event as the quick-add form fills it.
struct CalendarDraft {
    std::string title{};
    Date startDate{};
    Date endDate{};
    bool isAllDay = false;
    // Absent lets the store choose.
    std::optional<std::string> calendarID{};
    std::optional<std::string> location{};
    // A link to attach to the event.
    std::optional<std::string> urlString{};
    // A zone of the time-zone database; absent means the user's current zone.
    std::optional<std::string> timeZoneIdentifier{};

    // The draft checked and normalised, or the first reason it fails, in this order: title, finite
    // dates, the date range, location, link, time zone. `calendar` does the day arithmetic of all-day
    // events (the user's current calendar; null counts a day as 86,400 s).
    std::variant<ValidatedCalendarDraft, CalendarMutationError> validated(const icu::Calendar* calendar) const;

    bool operator==(const CalendarDraft&) const = default;
};

// An event ready to be written to the store; made only by CalendarDraft::validated.
struct ValidatedCalendarDraft {
    static constexpr std::size_t maximumTitleLength = 200;
    static constexpr std::size_t maximumLocationLength = 500;

    // Trimmed, 1 to 200 characters.
    std::string title{};
    // For an all-day event the start of its first day.
    Date startDate{};
    // For an all-day event midnight after its last day.
    Date endDate{};
    bool isAllDay = false;
    // Trimmed; absent when blank.
    std::optional<std::string> calendarID{};
    // Trimmed, at most 500 characters; absent when blank.
    std::optional<std::string> location{};
    // An https URL with a host, as written.
    std::optional<std::string> url{};
    // A known zone; absent means the user's current zone, whatever it is when the event is written.
    std::optional<std::string> timeZoneIdentifier{};

    bool operator==(const ValidatedCalendarDraft&) const = default;
};

}  // namespace nimbrel
