/*
 * Converts mutation errors to their names and back by searching one table in both directions.
 */
#include "core/calendar/CalendarMutationError.h"

#include <array>
#include <utility>

namespace nimbrel {
namespace {

using Error = CalendarMutationError;

// A new case needs a row here and a larger count. A count above the rows given would add rows
// pairing the enum's zero value with an empty name, and empty text would then read as
// permissionRequired.
constexpr std::array<std::pair<Error, std::string_view>, 11> mutationErrorNames{{
    {Error::permissionRequired, "permissionRequired"},
    {Error::emptyTitle, "emptyTitle"},
    {Error::titleTooLong, "titleTooLong"},
    {Error::locationTooLong, "locationTooLong"},
    {Error::invalidDateRange, "invalidDateRange"},
    {Error::invalidURL, "invalidURL"},
    {Error::invalidTimeZone, "invalidTimeZone"},
    {Error::calendarUnavailable, "calendarUnavailable"},
    {Error::calendarReadOnly, "calendarReadOnly"},
    {Error::noWritableCalendar, "noWritableCalendar"},
    {Error::saveFailed, "saveFailed"},
}};

}  // namespace

std::string_view rawValue(CalendarMutationError error) {
    for (const auto& [candidate, name] : mutationErrorNames) {
        if (candidate == error) return name;
    }
    // Reached only by a value that has no row.
    return {};
}

std::optional<CalendarMutationError> calendarMutationErrorFromRawValue(std::string_view text) {
    for (const auto& [candidate, name] : mutationErrorNames) {
        if (name == text) return candidate;
    }
    return std::nullopt;
}

}  // namespace nimbrel
