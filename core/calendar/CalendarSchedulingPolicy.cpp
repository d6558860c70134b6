/*
 * Computes the next announcement and the next reload as delays from `now`, keeping no state
 * between calls. An occurrence starting beyond the look-ahead gives no announcement, but it does
 * give a reload for just after it comes within reach. Ended and all-day occurrences are passed
 * over by both searches.
 */
#include "core/calendar/CalendarSchedulingPolicy.h"

#include <algorithm>

#include "core/calendar/CalendarDayArithmetic.h"

namespace nimbrel::CalendarSchedulingPolicy {
namespace {

constexpr double announcementGraceSeconds = 30;
// Puts the reload after the end, when the occurrence no longer counts as live.
constexpr double eventEndMargin = 0.5;
constexpr double horizonEntryMargin = 0.1;
constexpr double midnightMargin = 0.5;

double secondsFrom(Date from, Date to) {
    return to.secondsSinceReferenceDate - from.secondsSinceReferenceDate;
}

double atLeastZero(double value) {
    return value > 0 ? value : 0;
}

bool isLive(const CalendarScheduleItem& item, Date now) {
    return !item.isAllDay && item.endDate.secondsSinceReferenceDate > now.secondsSinceReferenceDate;
}

}  // namespace

DateInterval planningInterval(Date date, const icu::Calendar* calendar) {
    const Date start = CalendarDayArithmetic::startOfDay(date, calendar).value_or(date);
    // Calendar days are added, not hours, so a one-hour clock change makes the interval 47 or 49
    // hours long.
    const Date end = CalendarDayArithmetic::addingDays(start, 2, calendar)
                         .value_or(Date{start.secondsSinceReferenceDate + 2 * CalendarDayArithmetic::secondsPerDay});
    return {start, end};
}

std::optional<PeekPlan> nextPeek(const std::vector<CalendarScheduleItem>& items,
                                 const std::set<std::string>& announcedOccurrenceKeys, Date now,
                                 double lookaheadSeconds, double leadSeconds) {
    const double horizon = now.secondsSinceReferenceDate + atLeastZero(lookaheadSeconds);
    const double lead = atLeastZero(leadSeconds);
    std::optional<PeekPlan> best;
    for (const CalendarScheduleItem& item : items) {
        if (!isLive(item, now) || !(item.startDate.secondsSinceReferenceDate <= horizon) ||
            announcedOccurrenceKeys.contains(item.occurrenceKey)) {
            continue;
        }
        const double untilStart = secondsFrom(now, item.startDate);
        // An occurrence that began 29 s ago is still announced; at exactly 30 s it is dropped.
        if (untilStart <= -announcementGraceSeconds) continue;
        // With a lead of 60 s, a start 300 s away gives a delay of 240; one 40 s away gives -20,
        // raised to 0.
        const PeekPlan plan{item.occurrenceKey, atLeastZero(untilStart - lead)};
        // Delays often tie at 0, so the key decides, whatever the order of the items. On equal
        // keys the strict comparison keeps the earlier item.
        if (!best || plan.delay < best->delay ||
            (plan.delay == best->delay && plan.occurrenceKey < best->occurrenceKey)) {
            best = plan;
        }
    }
    return best;
}

double nextDayRefreshDelay(Date now, const icu::Calendar* calendar) {
    std::optional<Date> midnight;
    if (const std::optional<Date> today = CalendarDayArithmetic::startOfDay(now, calendar)) {
        midnight = CalendarDayArithmetic::addingDays(*today, 1, calendar);
    }
    // Without a calendar this is 24 hours from now, not a midnight.
    const Date next = midnight.value_or(Date{now.secondsSinceReferenceDate + CalendarDayArithmetic::secondsPerDay});
    return std::max(secondsFrom(now, next) + midnightMargin, midnightMargin);
}

MaintenancePlan nextMaintenance(const std::vector<CalendarScheduleItem>& items, Date now, double lookaheadSeconds,
                                const icu::Calendar* calendar) {
    // Midnight is the starting candidate, so there is a plan even without items.
    MaintenancePlan best{MaintenanceReason::localMidnight, nextDayRefreshDelay(now, calendar)};
    // Plans come in the order midnight, then item by item; a later plan wins only when nearer, or as
    // near with a reason earlier in the tie-break order.
    const auto consider = [&best](MaintenanceReason reason, double delay) {
        if (delay < best.delay || (delay == best.delay && reason < best.reason)) best = {reason, delay};
    };
    const double lookahead = atLeastZero(lookaheadSeconds);
    for (const CalendarScheduleItem& item : items) {
        if (!isLive(item, now)) continue;
        const double untilEnd = secondsFrom(now, item.endDate) + eventEndMargin;
        if (untilEnd > eventEndMargin) consider(MaintenanceReason::eventEnd, untilEnd);
        const double untilHorizon = secondsFrom(now, item.startDate) - lookahead;
        // A start already inside the look-ahead has no entry left to wait for. With a look-ahead
        // of 900 s, a start 1000 s away gives 100.1.
        if (untilHorizon > 0) consider(MaintenanceReason::horizonEntry, untilHorizon + horizonEntryMargin);
    }
    return best;
}

}  // namespace nimbrel::CalendarSchedulingPolicy
