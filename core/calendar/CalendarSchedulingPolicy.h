#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unicode/calendar.h>

#include "core/calendar/CalendarScheduleItem.h"

// The calendar source's timing rules, as pure functions of now, the calendar system and schedule items.
// Durations are seconds; a null calendar counts a day as 86,400 s.
namespace nimbrel::CalendarSchedulingPolicy {

struct DateInterval {
    Date start{};
    Date end{};

    bool operator==(const DateInterval&) const = default;
};

// The next announcement: which occurrence, after how many seconds (never negative).
struct PeekPlan {
    std::string occurrenceKey{};
    double delay = 0;

    bool operator==(const PeekPlan&) const = default;
};

// Why the store must be read again; also the tie-break order of equally near moments.
enum class MaintenanceReason { horizonEntry, eventEnd, localMidnight };

// The next moment to read the store again (always more than 0.1 s away).
struct MaintenancePlan {
    MaintenanceReason reason = MaintenanceReason::localMidnight;
    double delay = 0;

    bool operator==(const MaintenancePlan&) const = default;
};

// Today and tomorrow: from the start of the day of `date` to two calendar days later.
DateInterval planningInterval(Date date, const icu::Calendar* calendar);

// The unannounced timed occurrence to announce next: one that has not ended, starts within the
// look-ahead and began less than 30 s ago, announced `leadSeconds` before its start (at once when that
// has passed). The smallest delay wins, then the smaller occurrence key, then the earlier item.
std::optional<PeekPlan> nextPeek(const std::vector<CalendarScheduleItem>& items,
                                 const std::set<std::string>& announcedOccurrenceKeys, Date now,
                                 double lookaheadSeconds, double leadSeconds);

// Seconds until half a second after the next local midnight; never under 0.5.
double nextDayRefreshDelay(Date now, const icu::Calendar* calendar);

// The nearest of: the next local midnight, the end of a timed occurrence, the moment a timed
// occurrence's start enters the look-ahead.
MaintenancePlan nextMaintenance(const std::vector<CalendarScheduleItem>& items, Date now, double lookaheadSeconds,
                                const icu::Calendar* calendar);

}  // namespace nimbrel::CalendarSchedulingPolicy
