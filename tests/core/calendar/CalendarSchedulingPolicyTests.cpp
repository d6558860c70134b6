// The calendar's timing rules on fixed dates in New York, whose days of 2024-03-10 and 2024-11-03 last
// 23 and 25 hours.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/calendar/CalendarSchedulingPolicy.h"
#include "tests/support/CalendarTestDates.h"

namespace nimbrel {
namespace {

using testing_support::localDate;
using testing_support::zonedCalendar;
namespace Policy = CalendarSchedulingPolicy;
using Reason = Policy::MaintenanceReason;

// In seconds, like the delays and look-aheads in these tests.
constexpr double hour = 3600;

// Adds elapsed seconds, not wall-clock time: across a clock change, 24 hours later is not the same
// local hour.
Date plus(Date date, double seconds) {
    return Date{date.secondsSinceReferenceDate + seconds};
}

// The item is not marked as all-day here; tests that need such an item set the flag on the result.
CalendarScheduleItem timed(std::string key, Date start, double lengthSeconds) {
    return {.occurrenceKey = std::move(key), .startDate = start, .endDate = plus(start, lengthSeconds)};
}

// The calendar is declared before noon because noon's initialiser reads it. Noon on 12 June serves
// as the current time in most tables, and it is 12 hours from the next midnight.
class CalendarSchedulingPolicyTest : public ::testing::Test {
protected:
    std::unique_ptr<icu::Calendar> newYork = zonedCalendar("America/New_York");
    Date noon = localDate(*newYork, 2024, 6, 12, 12);
};

// The interval opens at the local midnight before the given time, even at 23:59, and closes two
// calendar days later. Its length therefore follows the clock changes.
TEST_F(CalendarSchedulingPolicyTest, PlanningIntervalRunsTwoCalendarDaysFromMidnight) {
    struct Case {
        const char* name;
        Date at;
        Date start;
        Date end;
    };
    const std::vector<Case> cases{
        {"an ordinary day", noon, localDate(*newYork, 2024, 6, 12), localDate(*newYork, 2024, 6, 14)},
        {"the 23-hour day", localDate(*newYork, 2024, 3, 10, 23, 59), localDate(*newYork, 2024, 3, 10),
         localDate(*newYork, 2024, 3, 12)},
        {"the day before the 25-hour day", localDate(*newYork, 2024, 11, 2, 0, 0), localDate(*newYork, 2024, 11, 2),
         localDate(*newYork, 2024, 11, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Policy::planningInterval(c.at, newYork.get()), (Policy::DateInterval{c.start, c.end}));
    }
    // 10 March has 23 hours and 11 March has 24, which makes 47 rather than 48.
    const Policy::DateInterval spring = Policy::planningInterval(localDate(*newYork, 2024, 3, 10, 9), newYork.get());
    EXPECT_EQ(spring.end.secondsSinceReferenceDate - spring.start.secondsSinceReferenceDate, 47 * hour);
    // Without a calendar the interval is a flat 172,800 seconds. Both calls take the same time, so
    // subtracting start from end checks the length alone and leaves the start open.
    EXPECT_EQ(Policy::planningInterval(plus(noon, 0.25), nullptr).end.secondsSinceReferenceDate -
                  Policy::planningInterval(plus(noon, 0.25), nullptr).start.secondsSinceReferenceDate,
              2 * 86'400.0);
}

// The delay is the time until the start less the lead, and never below zero: a start in 600 s with
// a lead of 300 s gives 300, and with a lead of 1200 s gives 0. An event that has already begun is
// still announced at once if it began less than 30 s ago.
TEST_F(CalendarSchedulingPolicyTest, NextPeekTable) {
    struct Case {
        const char* name;
        std::vector<CalendarScheduleItem> items;
        std::set<std::string> announced;
        double lookahead;
        double lead;
        std::optional<Policy::PeekPlan> expected;
    };
    // It starts exactly at the current time, so a timed event in its place would be due at once.
    // The flag alone keeps it out.
    CalendarScheduleItem allDay = timed("day", noon, 24 * hour);
    allDay.isAllDay = true;
    // The horizon is inclusive: a start 28,800 s ahead is planned with a delay of 28,500 s, and
    // one second later is left out. A negative lead or look-ahead acts as zero. With no
    // look-ahead, a start one second away is ignored while one five seconds past still counts.
    // Among candidates the shortest delay wins, and equal delays go to the smaller key whatever
    // the order of the list; once that key is announced, the other event gets its turn.
    const std::vector<Case> cases{
        {"nothing", {}, {}, 8 * hour, 300, std::nullopt},
        {"ten minutes ahead, five minutes lead",
         {timed("a", plus(noon, 600), 1800)},
         {},
         8 * hour,
         300,
         Policy::PeekPlan{"a", 300}},
        {"inside the lead window", {timed("a", plus(noon, 600), 1800)}, {}, 8 * hour, 1200, Policy::PeekPlan{"a", 0}},
        {"a negative lead counts as none",
         {timed("a", plus(noon, 600), 1800)},
         {},
         8 * hour,
         -60,
         Policy::PeekPlan{"a", 600}},
        {"began 20 s ago", {timed("a", plus(noon, -20), 1800)}, {}, 8 * hour, 300, Policy::PeekPlan{"a", 0}},
        {"began exactly 30 s ago", {timed("a", plus(noon, -30), 1800)}, {}, 8 * hour, 300, std::nullopt},
        {"beyond the horizon", {timed("a", plus(noon, 8 * hour + 1), 1800)}, {}, 8 * hour, 300, std::nullopt},
        {"exactly at the horizon",
         {timed("a", plus(noon, 8 * hour), 1800)},
         {},
         8 * hour,
         300,
         Policy::PeekPlan{"a", 8 * hour - 300}},
        {"no look-ahead: only what has begun",
         {timed("a", plus(noon, 1), 1800), timed("b", plus(noon, -5), 1800)},
         {},
         0,
         300,
         Policy::PeekPlan{"b", 0}},
        {"a negative look-ahead is none", {timed("a", plus(noon, 1), 1800)}, {}, -hour, 300, std::nullopt},
        {"announced already", {timed("a", plus(noon, 600), 1800)}, {"a"}, 8 * hour, 300, std::nullopt},
        {"ended", {timed("a", plus(noon, -1800), 1800)}, {}, 8 * hour, 300, std::nullopt},
        {"all day", {allDay}, {}, 8 * hour, 300, std::nullopt},
        {"equal delays: the smaller key",
         {timed("b", plus(noon, 600), 1800), timed("a", plus(noon, 600), 60)},
         {},
         8 * hour,
         300,
         Policy::PeekPlan{"a", 300}},
        {"then the other",
         {timed("b", plus(noon, 600), 1800), timed("a", plus(noon, 600), 60)},
         {"a"},
         8 * hour,
         300,
         Policy::PeekPlan{"b", 300}},
        {"the nearer wins over the smaller key",
         {timed("a", plus(noon, 900), 60), timed("z", plus(noon, 600), 60)},
         {},
         8 * hour,
         0,
         Policy::PeekPlan{"z", 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Policy::nextPeek(c.items, c.announced, noon, c.lookahead, c.lead), c.expected);
    }
}

// The refresh is due half a second after the next local midnight, so 0.3 s before midnight the
// delay is 0.8 s. Exactly at midnight the following midnight is meant, which is a whole day away.
TEST_F(CalendarSchedulingPolicyTest, DayRefreshFollowsTheLocalMidnight) {
    struct Case {
        const char* name;
        Date now;
        double expected;
    };
    // On the 25-hour day the repeated hour is over before noon, so 12 hours remain from then,
    // while a full 25 lie ahead at its start.
    const std::vector<Case> cases{
        {"0.3 s before midnight", localDate(*newYork, 2024, 6, 12, 23, 59, 59.7), 0.8},
        {"exactly at midnight", localDate(*newYork, 2024, 6, 13), 24 * hour + 0.5},
        {"the start of the 23-hour day", localDate(*newYork, 2024, 3, 10), 23 * hour + 0.5},
        {"the start of the 25-hour day", localDate(*newYork, 2024, 11, 3), 25 * hour + 0.5},
        {"noon of the 25-hour day", localDate(*newYork, 2024, 11, 3, 12), 12 * hour + 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared with a tolerance, since fractions such as 59.7 have no exact binary form.
        EXPECT_NEAR(Policy::nextDayRefreshDelay(c.now, newYork.get()), c.expected, 1e-6);
    }
    // Without a calendar there is no local midnight to aim for: noon gets a full 86,400 s plus the
    // half second, not the 12 hours left of the day.
    EXPECT_NEAR(Policy::nextDayRefreshDelay(noon, nullptr), 86'400.5, 1e-6);
}

// The plan is the earliest of three moments, each with a small margin: the next local midnight and
// an event's end get 0.5 s, and an event's entry into the look-ahead horizon gets 0.1 s.
TEST_F(CalendarSchedulingPolicyTest, NextMaintenanceTable) {
    struct Case {
        const char* name;
        std::vector<CalendarScheduleItem> items;
        double lookahead;
        Policy::MaintenancePlan expected;
    };
    // If this were a timed event, it would enter a horizon of zero after 60 s and come before
    // midnight, so the case below depends on the flag.
    CalendarScheduleItem allDay = timed("day", plus(noon, 60), 60);
    allDay.isAllDay = true;
    // An event 9 hours away with a look-ahead of 8 enters the horizon in one hour, hence 3600.1 s.
    // In the tie, the first event ends after 3599.5 s and the second enters after 3599.9 s; with
    // their margins both come to 3600 s, and the entry is preferred. An event that ends exactly
    // now no longer counts.
    const std::vector<Case> cases{
        {"nothing: midnight", {}, 8 * hour, {Reason::localMidnight, 12 * hour + 0.5}},
        {"an event ends in 0.2 s", {timed("a", plus(noon, -600), 600.2)}, 8 * hour, {Reason::eventEnd, 0.7}},
        {"an event enters the horizon",
         {timed("a", plus(noon, 9 * hour), 1800)},
         8 * hour,
         {Reason::horizonEntry, hour + 0.1}},
        {"end and horizon entry at once: the entry",
         {timed("a", plus(noon, -60), 3659.5), timed("b", plus(noon, 3600), 60)},
         0.1,
         {Reason::horizonEntry, 3600}},
        {"all-day and ended events bring nothing forward",
         {allDay, timed("a", plus(noon, -60), 60)},
         0,
         {Reason::localMidnight, 12 * hour + 0.5}},
        {"the nearest of several",
         {timed("a", plus(noon, 3 * hour), 1800), timed("b", plus(noon, 600), 600)},
         0,
         {Reason::horizonEntry, 600.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Policy::MaintenancePlan plan = Policy::nextMaintenance(c.items, noon, c.lookahead, newYork.get());
        // Reason and delay are checked apart, so that the delay can have a tolerance while the
        // reason must match exactly.
        EXPECT_EQ(plan.reason, c.expected.reason);
        EXPECT_NEAR(plan.delay, c.expected.delay, 1e-6);
    }
}

// The same event gives a different reason on either side of midnight, so the plan has to be worked
// out again after the day changes.
TEST_F(CalendarSchedulingPolicyTest, AnEventAcrossMidnightEndsAfterTheDayChanges) {
    const Date lateEvening = localDate(*newYork, 2024, 6, 12, 23, 30);
    const CalendarScheduleItem party = timed("party", lateEvening, 2 * hour);
    // At 23:31 midnight is 29 minutes away and the event's end at 01:30 is 119, so the day change
    // comes first.
    const Policy::MaintenancePlan beforeMidnight =
        Policy::nextMaintenance({party}, plus(lateEvening, 60), 8 * hour, newYork.get());
    EXPECT_EQ(beforeMidnight.reason, Reason::localMidnight);
    const Date afterMidnight = localDate(*newYork, 2024, 6, 13, 0, 10);
    const Policy::MaintenancePlan after = Policy::nextMaintenance({party}, afterMidnight, 8 * hour, newYork.get());
    EXPECT_EQ(after.reason, Reason::eventEnd);
    // From 00:10 to 01:30 is 80 minutes, far nearer than the following midnight.
    EXPECT_NEAR(after.delay, 80 * 60 + 0.5, 1e-6);
}

}  // namespace
}  // namespace nimbrel
