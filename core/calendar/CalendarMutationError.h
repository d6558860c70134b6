#pragma once

#include <optional>
#include <string_view>

namespace nimbrel {

// Why creating a calendar event failed. Raw values are the case names.
enum class CalendarMutationError {
    // The program may not write the user's events.
    permissionRequired,
    emptyTitle,
    // More than 200 characters.
    titleTooLong,
    // More than 500 characters.
    locationTooLong,
    // A date that is not finite, an all-day end day before its start day, or a timed end not after its start.
    invalidDateRange,
    // A link that does not parse, is not https or has no host.
    invalidURL,
    invalidTimeZone,
    // The requested calendar is not in the store (or creation is not available at all).
    calendarUnavailable,
    calendarReadOnly,
    noWritableCalendar,
    // The store refused to save the event.
    saveFailed,
};

std::string_view rawValue(CalendarMutationError error);
// The case whose raw value is exactly `text`.
std::optional<CalendarMutationError> calendarMutationErrorFromRawValue(std::string_view text);

// The state of the most recent event creation.
struct CalendarMutationState {
    enum class Phase { idle, saving, succeeded, failed };

    Phase phase = Phase::idle;
    // Present exactly when `phase` is failed.
    std::optional<CalendarMutationError> error{};

    static CalendarMutationState idle() { return {}; }
    static CalendarMutationState saving() { return {.phase = Phase::saving}; }
    static CalendarMutationState succeeded() { return {.phase = Phase::succeeded}; }
    static CalendarMutationState failed(CalendarMutationError error) {
        return {.phase = Phase::failed, .error = error};
    }

    bool operator==(const CalendarMutationState&) const = default;
};

}  // namespace nimbrel
