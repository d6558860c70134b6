// One reading of the day from the lists that stand for its calendars: their occurrences merged in order,
// what is shown and planned from, and a reading of the same lists again, which projects nothing anew.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/calendar/CalendarDayReading.h"

namespace nimbrel {
namespace {

// 12 June, 09:00, and the end of that day.
constexpr Date nine{43'200 + 9 * 3600};
constexpr Date endOfDay{86'400 * 1.5};

CalendarStoreEvent occurrence(const std::string& id, const std::string& calendar, double start, double length,
                              bool isAllDay = false) {
    return {.eventIdentifier = id,
            .startDate = Date{start},
            .endDate = Date{start + length},
            .isAllDay = isAllDay,
            .calendarID = calendar};
}

std::shared_ptr<CalendarProjectedList> projected(const std::string& calendar, std::vector<CalendarStoreEvent> events) {
    return std::make_shared<CalendarProjectedList>(CalendarEventList(calendar, std::move(events)),
                                                   CalendarStoreCalendar{.id = calendar, .title = calendar});
}

std::vector<std::string> idsOf(const CalendarContentList& contents) {
    std::vector<std::string> ids;
    for (const CalendarContent& content : contents)
        ids.push_back(content.eventIdentifier.value_or(""));
    return ids;
}

std::vector<std::string> idsOf(const std::vector<CalendarScheduleItem>& items) {
    std::vector<std::string> ids;
    for (const CalendarScheduleItem& item : items)
        ids.push_back(item.occurrenceKey.substr(0, item.occurrenceKey.find('|')));
    return ids;
}

// Work's and Home's lists: among occurrences that start and end together the earlier list's come first; of
// the rest of today the all-day one is shown and not planned from, one that ended is neither, and one of
// tomorrow is planned from only.
TEST(CalendarDayReadingTest, MergesTheListsAndShowsTheRestOfTodayAndPlansFromTheTimedOnes) {
    const double at = nine.secondsSinceReferenceDate;
    const CalendarDayReading::Lists lists{
        projected("work", {occurrence("ended", "work", at - 3600, 1800), occurrence("review", "work", at + 600, 900),
                           occurrence("tomorrow", "work", endOfDay.secondsSinceReferenceDate + 3600, 900)}),
        projected("home", {occurrence("holiday", "home", at - 9 * 3600, 86'400, true),
                           occurrence("dentist", "home", at + 600, 900), occurrence("call", "home", at + 300, 600)}),
    };
    CalendarDayReading reading(lists, nine, endOfDay, nullptr);
    EXPECT_TRUE(reading.readSlice(100));
    EXPECT_EQ(idsOf(reading.upcoming()), (std::vector<std::string>{"holiday", "call", "review", "dentist"}));
    EXPECT_EQ(idsOf(reading.scheduleItems()), (std::vector<std::string>{"call", "review", "dentist", "tomorrow"}));
    EXPECT_EQ(reading.projection(reading.planned().front()).calendarName, "home");
}

// The first reading projects a slice a turn; one of the same lists afterwards projects none anew, takes the
// first one's order and shows alike, while one made later in the day shows less.
TEST(CalendarDayReadingTest, AReadingOfTheSameListsProjectsNothingAnew) {
    std::vector<CalendarStoreEvent> events;
    for (int index = 0; index < 30; ++index)
        events.push_back(
            occurrence("meeting-" + std::to_string(index), "work", nine.secondsSinceReferenceDate + index * 60, 1800));
    const CalendarDayReading::Lists lists{projected("work", std::move(events))};
    CalendarDayReading first(lists, nine, endOfDay, nullptr);
    EXPECT_FALSE(first.readSlice(10));
    EXPECT_FALSE(first.readSlice(10));
    EXPECT_TRUE(first.readSlice(10));

    CalendarDayReading again(lists, nine, endOfDay, &first);
    EXPECT_TRUE(again.readSlice(1));
    EXPECT_TRUE(again.showsAs(first));
    EXPECT_TRUE(again.plansAs(first));
    // The days shown hand on the projections the lists keep, not copies.
    EXPECT_EQ(&again.upcoming()[0], &first.upcoming()[0]);

    CalendarDayReading later(lists, Date{nine.secondsSinceReferenceDate + 1800 + 30}, endOfDay, &first);
    EXPECT_TRUE(later.readSlice(1));
    EXPECT_FALSE(later.showsAs(first));
    EXPECT_EQ(later.upcoming().size(), 29u);
    EXPECT_EQ(&later.upcoming().front(), &first.upcoming()[1]);
}

// The day shown keeps its lists: it outlives the reading that made it and the lists it was read from.
TEST(CalendarDayReadingTest, TheDayShownKeepsItsEvents) {
    CalendarContentList shown;
    {
        const double at = nine.secondsSinceReferenceDate;
        CalendarDayReading reading({projected("work", {occurrence("review", "work", at + 600, 900)})}, nine, endOfDay,
                                   nullptr);
        EXPECT_TRUE(reading.readSlice(100));
        shown = reading.upcoming();
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().eventIdentifier, "review");
    EXPECT_EQ(shown.front().calendarName, "work");
}

}  // namespace
}  // namespace nimbrel
