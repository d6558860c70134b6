#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/calendar/CalendarStoreRecords.h"

namespace nimbrel {

// Gathers the occurrences a calendar store client reads of the window it follows, bounded: at most
// `maximumPerEvent` of one event (its first ones) and, of all, the `maximumPerWindow` that start first.
// A store may hold any number of events repeating any number of times; what lies beyond is left out.
class EarliestOccurrences {
public:
    static constexpr std::size_t maximumPerEvent = 1'000;
    static constexpr std::size_t maximumPerWindow = 10'000;

    // Whether an occurrence starting at `start` would be kept now: false once the window holds
    // `maximumPerWindow` that all start no later. An event's later occurrences need not be offered then.
    bool admits(Date start) const { return !latestKept_ || start.secondsSinceReferenceDate < *latestKept_; }
    void add(CalendarStoreEvent occurrence);
    // Adds all of `occurrences`.
    void add(std::vector<CalendarStoreEvent> occurrences);
    // The occurrences kept, in order of their starts, then their ends (those offered first first among
    // equals): where a client hands them on, its reader need not order them again.
    std::vector<CalendarStoreEvent> take() &&;

private:
    // Keeps the `maximumPerWindow` that start first.
    void trim();

    std::vector<CalendarStoreEvent> held_;
    // The latest start kept, once occurrences were left out.
    std::optional<double> latestKept_;
};

}  // namespace nimbrel
