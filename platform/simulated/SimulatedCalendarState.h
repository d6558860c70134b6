#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/calendar/CalendarStoreRecords.h"

namespace nimbrel {

// One event of the simulated calendar store; a repeating one occurs every `repeatIntervalSeconds`
// (absent: once), `repeatCount` times in all.
struct SimulatedCalendarEvent {
    CalendarStoreEvent event{};
    std::optional<double> repeatIntervalSeconds{};
    int repeatCount = 1;

    bool operator==(const SimulatedCalendarEvent&) const = default;
};

// The calendar store of the simulated system: whether its service answers, the person's answer about
// access (asked while undecided, the simulated person allows it), its calendars in order, its default
// calendar, its events, whether saving fails, and how long the store takes to pass a change (or its answer
// about access) on to the program. The program's saved events join `events`.
struct SimulatedCalendarState {
    enum class Access { notDetermined, authorized, denied };
    static constexpr double longestLatencySeconds = 60;

    bool serviceAvailable = true;
    Access access = Access::authorized;
    std::vector<CalendarStoreCalendar> calendars{};
    std::optional<std::string> defaultCalendarID{};
    std::vector<SimulatedCalendarEvent> events{};
    bool saveFails = false;
    // Seconds, from 0 to longestLatencySeconds.
    double latencySeconds = 0;
    // Counts the events the program saved, for their identifiers.
    int savedCount = 0;

    bool operator==(const SimulatedCalendarState&) const = default;
};

}  // namespace nimbrel
