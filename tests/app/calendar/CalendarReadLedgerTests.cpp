// What stands for each calendar of a day: the store's events of a calendar read whole, the last whole read
// of one read again, and neither for one loading or failed; and which of them stand offline.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/calendar/CalendarReadLedger.h"
#include "tests/support/JoinedEventLists.h"

namespace nimbrel {
namespace {

using Read = CalendarReadLedger::CalendarRead;

const CalendarReadLedger::Days june12{.start = Date{0}, .end = Date{172'800}};
const CalendarReadLedger::Days june13{.start = Date{86'400}, .end = Date{259'200}};

// A list of one event of the calendar.
CalendarEventList event(const std::string& id, const std::string& calendar) {
    return {calendar,
            {{.eventIdentifier = id, .startDate = Date{90'000}, .endDate = Date{91'800}, .calendarID = calendar}}};
}

std::vector<std::string> ids(const std::vector<CalendarEventList>& lists) {
    std::vector<std::string> listed;
    for (const CalendarStoreEvent& held : testing_support::joined(lists))
        listed.push_back(held.eventIdentifier.value_or(""));
    return listed;
}

struct DayCase {
    std::string name;
    CalendarReadLedger::Days days;
    Read work;
    std::vector<std::string> events;
    std::vector<std::string> loading;
    std::vector<std::pair<std::string, std::string>> failed;
    std::vector<std::string> offline{};
};

// Read first: Work ("standup") and Home ("chores") whole on 12 June, Work offline. The store holds "review"
// of Work now (all of it, or a part while it reads), and "dishes" of Home, read whole.
TEST(CalendarReadLedgerTest, EachCalendarStandsWithItsReadItsLastWholeReadOrNothing) {
    const std::vector<DayCase> cases{
        {"read whole: what the store holds", june12, {.id = "work"}, {"review", "dishes"}, {}, {}},
        {"read offline: what the store holds, offline",
         june12,
         {.id = "work", .offline = true},
         {"review", "dishes"},
         {},
         {},
         {"work"}},
        {"read again: its last whole read, offline as it was",
         june12,
         {.id = "work", .reading = true},
         {"dishes", "standup"},
         {},
         {},
         {"work"}},
        {"read again on other days: loading", june13, {.id = "work", .reading = true}, {"dishes"}, {"work"}, {}},
        {"failed: nothing, with why",
         june12,
         {.id = "work", .failure = "Not a directory"},
         {"dishes"},
         {},
         {{"work", "Not a directory"}}},
    };
    for (const DayCase& test : cases) {
        SCOPED_TRACE(test.name);
        CalendarReadLedger ledger;
        ledger.read(june12, {{.id = "work", .offline = true}, {.id = "home"}},
                    {event("standup", "work"), event("chores", "home")});
        const CalendarReadLedger::Day day =
            ledger.read(test.days, {test.work, {.id = "home"}}, {event("review", "work"), event("dishes", "home")});
        EXPECT_EQ(ids(day.lists), test.events);
        EXPECT_EQ(day.loading, test.loading);
        EXPECT_EQ(day.failed, test.failed);
        EXPECT_EQ(day.offline, test.offline);
    }
}

// A calendar that was not whole in the last day read has no whole read any more, though an earlier day had
// one; one never read whole is loading from the start. A last whole read that stood in stands in again.
TEST(CalendarReadLedgerTest, OnlyTheLastDayReadStandsIn) {
    CalendarReadLedger ledger;
    EXPECT_EQ(ledger.read(june12, {{.id = "work", .reading = true}}, {event("part", "work")}).loading,
              std::vector<std::string>{"work"});
    ledger.read(june12, {{.id = "work"}, {.id = "home"}}, {event("standup", "work"), event("chores", "home")});
    ledger.read(june12, {{.id = "work", .failure = "Not a directory"}, {.id = "home", .reading = true}}, {});
    for (int again = 0; again < 2; ++again) {
        const CalendarReadLedger::Day day =
            ledger.read(june12, {{.id = "work", .reading = true}, {.id = "home", .reading = true}}, {});
        EXPECT_EQ(ids(day.lists), std::vector<std::string>{"chores"});
        EXPECT_EQ(day.loading, std::vector<std::string>{"work"});
    }
    ledger.clear();
    EXPECT_EQ(ledger.read(june12, {{.id = "home", .reading = true}}, {}).loading, std::vector<std::string>{"home"});
}

}  // namespace
}  // namespace nimbrel
