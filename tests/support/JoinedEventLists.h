/*
 * Flattens or counts the occurrences of several calendars' lists, leaving the lists as they were.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "core/calendar/CalendarEventList.h"

namespace nimbrel::testing_support {

// The occurrences of the lists, one list after another.
inline std::vector<CalendarStoreEvent> joined(const std::vector<CalendarEventList>& lists) {
    std::vector<CalendarStoreEvent> occurrences;
    for (const CalendarEventList& list : lists)
        occurrences.insert(occurrences.end(), list.begin(), list.end());
    return occurrences;
}

// Lists of 2, 0 and 3 occurrences give 5, the size joined would return; one present in two lists
// counts twice.
inline std::size_t occurrenceCount(const std::vector<CalendarEventList>& lists) {
    std::size_t count = 0;
    for (const CalendarEventList& list : lists)
        count += list.size();
    return count;
}

}  // namespace nimbrel::testing_support
