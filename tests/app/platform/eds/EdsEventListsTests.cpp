// The lists of occurrences the calendar session hands on: those of the calendars read whole, under the
// window's bound counted over every calendar, as a bound over all of them and a filter of what a calendar
// client answers gave them before; and each list made once until its calendar changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/calendar/EarliestOccurrences.h"
#include "platform/eds/EdsEventLists.h"
#include "tests/app/platform/eds/EdsCalendarRun.h"
#include "tests/app/platform/eds/EdsStoreExpansion.h"
#include "tests/support/JoinedEventLists.h"

namespace nimbrel {
namespace {

using testing_support::edsDayStart;
using testing_support::edsEventObject;

// Two days from 12 June 2030 (UTC), read from 06:00.
const EdsEventLists::Window twoDays{edsDayStart, edsDayStart + Duration::seconds(2 * 86'400)};

// A calendar of the session: its occurrences, and whether it is read whole.
struct HeldCalendar {
    EdsCalendarOccurrences occurrences;
    bool whole = true;
};

// The window as the calendars read it.
EdsEventWindow windowOf(const std::string& calendarID) {
    return {.start = twoDays.first,
            .end = twoDays.second,
            .from = edsDayStart + Duration::seconds(6 * 3600),
            .localZone = i_cal_timezone_get_utc_timezone(),
            .calendarID = calendarID};
}

// The uid of the nth series from `first`.
std::string seriesUid(const std::string& calendarID, const std::string& first, int series) {
    return calendarID + "-" + first + "-" + std::to_string(series);
}

// The start of the nth series from `first` ("20300612T1200"): n seconds after the minute.
std::time_t seriesStart(const std::string& first, int series) {
    return testing_support::edsUtcTime((first + "00Z").c_str()) + series;
}

// A series for each of `each`, of that many occurrences a minute apart from `first` ("20300612T1200"), the
// nth starting n seconds after the minute, so that no two occurrences start together.
void addSeries(HeldCalendar& calendar, const std::string& calendarID, const std::string& first,
               const std::vector<int>& each) {
    std::vector<GObjectPointer<ICalComponent>> objects;
    for (int series = 0; series < static_cast<int>(each.size()); ++series) {
        const std::string start = testing_support::edsUtcStamp(seriesStart(first, series));
        objects.push_back(edsEventObject(seriesUid(calendarID, first, series),
                                         "DTSTART:" + start + "\r\nDTEND:" + start +
                                             "\r\nRRULE:FREQ=MINUTELY;COUNT=" + std::to_string(each[series]) + "\r\n"));
    }
    calendar.occurrences.change(std::move(objects), windowOf(calendarID));
}

void addSeries(HeldCalendar& calendar, const std::string& calendarID, const std::string& first, int count, int each) {
    addSeries(calendar, calendarID, first, std::vector<int>(static_cast<std::size_t>(count), each));
}

// Moves the first `count` occurrences of the nth series from `first` 30 seconds later, each a changed
// occurrence of its own.
void moveOccurrences(HeldCalendar& calendar, const std::string& calendarID, const std::string& first, int series,
                     int count) {
    std::vector<GObjectPointer<ICalComponent>> objects;
    for (int minute = 0; minute < count; ++minute) {
        const std::time_t start = seriesStart(first, series) + minute * 60;
        const std::string moved = testing_support::edsUtcStamp(start + 30);
        objects.push_back(edsEventObject(seriesUid(calendarID, first, series),
                                         "RECURRENCE-ID:" + testing_support::edsUtcStamp(start) +
                                             "\r\nDTSTART:" + moved + "\r\nDTEND:" + moved + "\r\n"));
    }
    calendar.occurrences.change(std::move(objects), windowOf(calendarID));
}

std::vector<EdsEventLists::Calendar> calendarsOf(const std::map<std::string, HeldCalendar>& held) {
    std::vector<EdsEventLists::Calendar> calendars;
    for (const auto& [id, calendar] : held)
        calendars.push_back({.id = id, .occurrences = &calendar.occurrences, .whole = calendar.whole});
    return calendars;
}

using Occurrence = std::tuple<double, double, std::string, std::string>;

std::vector<Occurrence> sorted(const std::vector<CalendarStoreEvent>& events) {
    std::vector<Occurrence> occurrences;
    for (const CalendarStoreEvent& event : events) {
        occurrences.emplace_back(event.startDate.secondsSinceReferenceDate, event.endDate.secondsSinceReferenceDate,
                                 event.calendarID.value_or(""), event.eventIdentifier.value_or(""));
    }
    std::sort(occurrences.begin(), occurrences.end());
    return occurrences;
}

// What a snapshot held before lists were shared, as its client answered the calendars read whole: every
// calendar's occurrences gathered under one bound, then those of the calendars read whole that overlap
// the window.
std::vector<Occurrence> handedOnBefore(const std::map<std::string, HeldCalendar>& held) {
    EarliestOccurrences all;
    for (const auto& [id, calendar] : held)
        calendar.occurrences.collect(all);
    std::vector<CalendarStoreEvent> events = std::move(all).take();
    const double start = dateOfWallInstant(twoDays.first).secondsSinceReferenceDate;
    const double end = dateOfWallInstant(twoDays.second).secondsSinceReferenceDate;
    std::erase_if(events, [&](const CalendarStoreEvent& event) {
        return !held.at(*event.calendarID).whole || !(event.startDate.secondsSinceReferenceDate < end) ||
               !(event.endDate.secondsSinceReferenceDate > start);
    });
    return sorted(events);
}

// The start of the latest occurrence kept under the bound, counted over every calendar; none below it.
std::optional<double> latestKept(const std::map<std::string, HeldCalendar>& held) {
    EarliestOccurrences all;
    std::size_t count = 0;
    for (const auto& [id, calendar] : held) {
        calendar.occurrences.forEach([&](const CalendarStoreEvent& event) {
            all.add(event);
            ++count;
        });
    }
    const std::vector<CalendarStoreEvent> kept = std::move(all).take();
    if (count <= EarliestOccurrences::maximumPerWindow) return std::nullopt;
    return kept.back().startDate.secondsSinceReferenceDate;
}

// Work, and Tasks being read: below the bound; over it, with the occurrences Tasks holds so far (which
// start earlier) counted too, which cut Work's list short; and over it with Tasks read whole.
TEST(EdsEventListsTest, HandsOnTheCalendarsReadWholeUnderTheWindowsBoundAsBefore) {
    struct Case {
        const char* name;
        int workSeries;
        int tasksSeries;
        bool tasksWhole;
    };
    for (const Case& test : {Case{"below the bound", 3, 2, false}, Case{"over it, Tasks being read", 10, 2, false},
                             Case{"over it, Tasks read whole", 10, 2, true}}) {
        SCOPED_TRACE(test.name);
        std::map<std::string, HeldCalendar> held;
        addSeries(held["work"], "work", "20300612T1200", test.workSeries, 1'000);
        addSeries(held["tasks"], "tasks", "20300612T0700", test.tasksSeries, 500);
        held["tasks"].whole = test.tasksWhole;
        EdsEventLists lists;
        const std::vector<CalendarEventList> handedOn = lists.lists(calendarsOf(held), twoDays);
        EXPECT_EQ(sorted(testing_support::joined(handedOn)), handedOnBefore(held));
        const std::optional<WallInstant> cut = lists.latestKept();
        EXPECT_EQ(cut ? std::optional{dateOfWallInstant(*cut).secondsSinceReferenceDate} : std::nullopt,
                  latestKept(held));
        for (const CalendarEventList& list : handedOn) {
            EXPECT_TRUE(held.at(list.calendarID()).whole) << list.calendarID();
            EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) {
                return a.startDate.secondsSinceReferenceDate < b.startDate.secondsSinceReferenceDate;
            }));
        }
    }
}

// Calendar "b" being read holds ten series a minute apart, 500 occurrences of one moved 30 seconds later,
// and "a", read whole, one event at 23:00: together one under the bound, at it and over it. A changed
// occurrence stands in for its series' one: only what is shown counts.
TEST(EdsEventListsTest, CountsWhatIsShownWhereChangedOccurrencesStandIn) {
    struct Case {
        const char* name;
        // The occurrences of b's last series.
        int last;
    };
    for (const Case& test : {Case{"under the bound", 998}, Case{"at it", 999}, Case{"over it", 1'000}}) {
        SCOPED_TRACE(test.name);
        std::map<std::string, HeldCalendar> held;
        std::vector<int> each(10, 1'000);
        each.back() = test.last;
        addSeries(held["b"], "b", "20300612T1200", each);
        moveOccurrences(held["b"], "b", "20300612T1200", 3, 500);
        held["b"].whole = false;
        std::vector<GObjectPointer<ICalComponent>> late;
        late.push_back(edsEventObject("late", "DTSTART:20300612T230000Z\r\nDTEND:20300612T233000Z\r\n"));
        held["a"].occurrences.change(std::move(late), windowOf("a"));
        EdsEventLists lists;
        const std::vector<CalendarEventList> handedOn = lists.lists(calendarsOf(held), twoDays);
        ASSERT_EQ(handedOn.size(), 1u);
        EXPECT_EQ(handedOn[0].calendarID(), "a");
        EXPECT_EQ(handedOn[0].size(), 1u);
        const std::optional<WallInstant> cut = lists.latestKept();
        EXPECT_EQ(cut ? std::optional{dateOfWallInstant(*cut).secondsSinceReferenceDate} : std::nullopt,
                  latestKept(held));
        EXPECT_EQ(cut.has_value(), test.last == 1'000);
    }
}

// A calendar over the bound from which a series is removed reads again from the store what it left out:
// meanwhile only what starts before the point up to which it holds all (`completeBefore`) is handed on,
// though a series changed since is held beyond it.
TEST(EdsEventListsTest, HandsOnOfACalendarReadingWhatItLeftOutOnlyWhatStartsBeforeThen) {
    std::map<std::string, HeldCalendar> held;
    addSeries(held["full"], "full", "20300612T1200", 11, 1'000);
    held["full"].occurrences.remove({{seriesUid("full", "20300612T1200", 0), ""}});
    ASSERT_TRUE(held["full"].occurrences.leftOutMayReturn());
    const double from =
        dateOfWallInstant(held["full"].occurrences.readLeftOut(windowOf("full")).from).secondsSinceReferenceDate;
    addSeries(held["full"], "full", "20300613T0200", 1, 1'000);
    std::vector<CalendarStoreEvent> before;
    held["full"].occurrences.forEach([&](const CalendarStoreEvent& event) {
        if (event.startDate.secondsSinceReferenceDate < from) before.push_back(event);
    });
    ASSERT_LT(before.size(), held["full"].occurrences.size());
    EdsEventLists lists;
    EXPECT_EQ(sorted(testing_support::joined(lists.lists(calendarsOf(held), twoDays))), sorted(before));
}

// A calendar's list is made once and handed on again until it changes; another calendar's change, or its
// own reading, leaves it be; a new window makes every list anew.
TEST(EdsEventListsTest, MakesACalendarsListAnewOnlyAfterItChanged) {
    std::map<std::string, HeldCalendar> held;
    addSeries(held["home"], "home", "20300612T0900", 1, 10);
    addSeries(held["work"], "work", "20300612T1000", 1, 10);
    EdsEventLists lists;
    const std::vector<CalendarEventList> first = lists.lists(calendarsOf(held), twoDays);
    ASSERT_EQ(first.size(), 2u);

    addSeries(held["work"], "work", "20300613T1000", 1, 5);
    lists.changed("work");
    const std::vector<CalendarEventList> second = lists.lists(calendarsOf(held), twoDays);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(second[0].isSameAs(first[0]));
    EXPECT_FALSE(second[1].isSameAs(first[1]));
    EXPECT_EQ(second[1].size(), 15u);

    held["work"].whole = false;
    const std::vector<CalendarEventList> reading = lists.lists(calendarsOf(held), twoDays);
    ASSERT_EQ(reading.size(), 1u);
    EXPECT_TRUE(reading[0].isSameAs(first[0]));

    const EdsEventLists::Window later{twoDays.first + Duration::seconds(3600), twoDays.second};
    EXPECT_FALSE(lists.lists(calendarsOf(held), later)[0].isSameAs(first[0]));
}

}  // namespace
}  // namespace nimbrel
