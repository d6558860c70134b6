// The calendar's shared list of events: its order whatever order the events come in, and that its copies
// and filtered lists hand the same events on rather than copies of them.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/events/CalendarContentList.h"

namespace nimbrel {
namespace {

constexpr double missing = std::numeric_limits<double>::quiet_NaN();

CalendarContent event(const std::string& title, double start, double end) {
    return {.title = title, .startDate = Date{start}, .endDate = Date{end}};
}

std::vector<std::string> titles(const CalendarContentList& list) {
    std::vector<std::string> shown;
    for (const CalendarContent& event : list)
        shown.push_back(event.title);
    return shown;
}

TEST(CalendarContentListTest, PutsEventsInOrderOfStartThenEndKeepingTheOrderOfEquals) {
    struct OrderCase {
        const char* name;
        std::vector<CalendarContent> events;
        std::vector<std::string> expected;
    };
    const std::vector<OrderCase> cases{
        {"in order already", {event("a", 0, 60), event("b", 0, 120), event("c", 60, 90)}, {"a", "b", "c"}},
        {"by start", {event("late", 600, 900), event("early", 0, 900)}, {"early", "late"}},
        {"equal starts by end", {event("long", 0, 900), event("short", 0, 60)}, {"short", "long"}},
        {"equals as given", {event("x", 60, 90), event("b", 0, 60), event("a", 0, 60)}, {"b", "a", "x"}},
        {"dates that are not numbers last",
         {event("no start", missing, 60), event("late", 600, 900), event("no end", 0, missing), event("early", 0, 60)},
         {"early", "no end", "late", "no start"}},
        {"none", {}, {}},
    };
    for (const OrderCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(titles(CalendarContentList(row.events)), row.expected);
    }
}

TEST(CalendarContentListTest, CopiesAndFilteredListsShareTheEvents) {
    const CalendarContentList day{event("a", 0, 60), event("b", 60, 120), event("c", 120, 180)};
    const CalendarContentList copy = day;
    EXPECT_EQ(&copy[1], &day[1]);
    const CalendarContentList later =
        day.filtered([](const CalendarContent& kept) { return kept.startDate.secondsSinceReferenceDate > 0; });
    EXPECT_EQ(titles(later), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(&later.front(), &day[1]);
    EXPECT_TRUE(day.filtered([](const CalendarContent&) { return false; }).empty());
}

TEST(CalendarContentListTest, EqualListsHoldEqualEventsInTheSameOrder) {
    const CalendarContent first = event("Caf\xC3\xA9", 0, 60);
    CalendarContent decomposed = first;
    decomposed.title = "Cafe\xCC\x81";
    const CalendarContentList list{first, event("b", 60, 120)};
    EXPECT_EQ(list, (CalendarContentList{decomposed, event("b", 60, 120)}));
    EXPECT_NE(list, (CalendarContentList{first}));
    EXPECT_NE(list, (CalendarContentList{first, event("b", 60, 121)}));
    EXPECT_EQ(CalendarContentList(), CalendarContentList(std::vector<CalendarContent>{}));
}

}  // namespace
}  // namespace nimbrel
