// How the store's records become the calendar's payloads, schedule items and calendar lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/calendar/CalendarEventProjection.h"

namespace nimbrel {
namespace {

// A component outside 0 to 1 is brought to the nearer end, while one that is not a number leaves
// the whole colour without text.
TEST(CalendarEventProjectionTest, ColourTextKeepsEachComponentInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.5 of 255 is 127.5 and rounds up to 128, which is 80 in hexadecimal. 1.2 gives FF and -0.1
    // gives 00. The component of 2e9 would not fit a 32-bit integer once multiplied by 255, so it
    // has to be limited before it is converted.
    const std::vector<std::pair<std::optional<RGBAColor>, std::optional<std::string>>> cases{
        {RGBAColor{1, 0.5, 0}, "#FF8000"},    {RGBAColor{1, 1, 1}, "#FFFFFF"},
        {RGBAColor{1.2, -0.1, 0}, "#FF0000"}, {RGBAColor{2e9, -2e9, 0.5}, "#FF0080"},
        {RGBAColor{nan, 0, 0}, std::nullopt}, {std::nullopt, std::nullopt},
    };
    for (const auto& [color, expected] : cases) {
        EXPECT_EQ(CalendarEventProjection::hexString(color), expected) << expected.value_or("none");
    }
}

TEST(CalendarEventProjectionTest, OccurrenceKeysTellOccurrencesApart) {
    CalendarStoreEvent weekly{.eventIdentifier = " weekly ", .startDate = Date{600}};
    EXPECT_EQ(CalendarEventProjection::occurrenceKey(weekly), "weekly|600.0");
    weekly.startDate = Date{600.25};
    EXPECT_EQ(CalendarEventProjection::occurrenceKey(weekly), "weekly|600.25");
    // An identifier of blanks counts as none and the item's identifier steps in. The next check
    // has neither and gets "anonymous", still with its start, here a negative one.
    EXPECT_EQ(CalendarEventProjection::occurrenceKey({.eventIdentifier = "  ", .calendarItemIdentifier = "item"}),
              "item|0.0");
    EXPECT_EQ(CalendarEventProjection::occurrenceKey({.startDate = Date{-1.5}}), "anonymous|-1.5");
}

// "home" has no colour, and the title of "work" has blanks around it, which the projection is
// expected to trim.
const std::vector<CalendarStoreCalendar> storeCalendars{
    {.id = "home", .title = "Home"},
    {.id = "work", .title = " Work ", .color = RGBAColor{0, 0.5, 1}},
};

// The event has no title, a location of nothing but white space and a link only inside its notes;
// these become the title "Event", no location and a link to join.
TEST(CalendarEventProjectionTest, ProjectsTheStoresTextsAsTheIslandShowsThem) {
    const CalendarStoreEvent event{.eventIdentifier = " e1 ",
                                   .startDate = Date{600},
                                   .endDate = Date{1800},
                                   .location = "  \n ",
                                   .notes = "Dial in: https://meet.google.com/abc-defg-hij",
                                   .calendarID = "work"};
    const CalendarContent content = CalendarEventProjection::projection(event, storeCalendars);
    // The identifier is passed on with its blanks, unlike in an occurrence key, where it is
    // trimmed.
    EXPECT_EQ(content.eventIdentifier, " e1 ");
    EXPECT_EQ(content.title, "Event");
    EXPECT_EQ(content.location, std::nullopt);
    EXPECT_EQ(content.calendarName, "Work");
    // The components 0, 0.5 and 1 of the colour of "work" become 00, 80 and FF.
    EXPECT_EQ(content.calendarColorHex, "#0080FF");
    EXPECT_EQ(content.joinURLString, "https://meet.google.com/abc-defg-hij");

    // An empty title stays; a calendar the store no longer lists gives neither name nor colour.
    CalendarStoreEvent untitled = event;
    // Empty is not the same as absent: the missing title above was replaced by "Event", this one
    // is kept as it is.
    untitled.title = "";
    untitled.calendarID = "gone";
    const CalendarContent bare = CalendarEventProjection::projection(untitled, storeCalendars);
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(bare.calendarColorHex, std::nullopt);
    EXPECT_EQ(bare.calendarName, std::nullopt);
}

// Both occurrences share the identifier "standup", and the second starts 86,400 seconds after the
// first, at 90000. Their keys are therefore "standup|3600.0" and "standup|90000.0".
TEST(CalendarEventProjectionTest, ScheduleItemTellsOccurrencesApartAndKeepsTheirTiming) {
    const CalendarStoreEvent first{.eventIdentifier = "standup",
                                   .title = "Standup",
                                   .startDate = Date{3600},
                                   .endDate = Date{4500},
                                   .calendarID = "home"};
    CalendarStoreEvent second = first;
    second.startDate = Date{90000};
    second.endDate = Date{90900};
    second.isAllDay = true;
    for (const CalendarStoreEvent& occurrence : {first, second}) {
        // The expected key comes from occurrenceKey() itself, so the item and the key function
        // cannot drift apart.
        EXPECT_EQ(CalendarEventProjection::scheduleItem(occurrence),
                  (CalendarScheduleItem{.occurrenceKey = CalendarEventProjection::occurrenceKey(occurrence),
                                        .startDate = occurrence.startDate,
                                        .endDate = occurrence.endDate,
                                        .isAllDay = occurrence.isAllDay}));
    }
    EXPECT_NE(CalendarEventProjection::scheduleItem(first).occurrenceKey,
              CalendarEventProjection::scheduleItem(second).occurrenceKey);
}

// Reduces descriptors to their identifiers, since titles that differ only in case, or not at all,
// would not show which calendar came first.
std::vector<std::string> orderOf(const std::vector<CalendarDescriptor>& descriptors) {
    std::vector<std::string> ids;
    for (const CalendarDescriptor& descriptor : descriptors)
        ids.push_back(descriptor.id);
    return ids;
}

// The title decides, then the account, both without regard to case. Calendars equal in both stay
// in the order the store gave them, so the sort has to be stable.
TEST(CalendarEventProjectionTest, DescriptorsSortByTitleThenAccountIgnoringCase) {
    struct Case {
        const char* name;
        std::vector<CalendarStoreCalendar> calendars;
        std::vector<std::string> order;
    };
    // Ordering by character codes would put "Beta" before "alpha", because capitals come first
    // there. In the second case the three titles count as equal, so the accounts decide, and the
    // calendar without one leads.
    const std::vector<Case> cases{
        {"titles",
         {{.id = "g", .title = "gamma"}, {.id = "B", .title = "Beta"}, {.id = "a", .title = "alpha"}},
         {"a", "B", "g"}},
        {"accounts",
         {{.id = "icloud", .title = "Work", .sourceTitle = "iCloud"},
          {.id = "exchange", .title = "work", .sourceTitle = "Exchange"},
          {.id = "local", .title = "Work"}},
         {"local", "exchange", "icloud"}},
        // A blank account counts as none; calendars the same in both keep the store's order.
        {"ties",
         {{.id = "second", .title = "Work", .sourceTitle = "x"},
          {.id = "blank", .title = "Work", .sourceTitle = " \t"},
          {.id = "third", .title = "WORK", .sourceTitle = "X"}},
         {"blank", "second", "third"}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(orderOf(CalendarEventProjection::loadCalendarDescriptors(true, test.calendars, std::nullopt)),
                  test.order)
            << test.name;
    }
}

// The store's order is holidays last, the expected one holidays first, so the sorting shows here
// too. The account is trimmed, and a blank one becomes none, but the title "Work " keeps its
// trailing blank, unlike the calendar name in an event's projection.
TEST(CalendarEventProjectionTest, DescriptorsCarryTheStoresCalendarsOnlyWithFullAccess) {
    const std::vector<CalendarStoreCalendar> calendars{
        {.id = "work",
         .title = "Work ",
         .sourceTitle = "  iCloud\n",
         .color = RGBAColor{1, 0.5, 0},
         .allowsContentModifications = true},
        {.id = "holidays", .title = "Holidays", .sourceTitle = "   "},
    };
    EXPECT_EQ(CalendarEventProjection::loadCalendarDescriptors(true, calendars, "work"),
              (std::vector<CalendarDescriptor>{
                  {.id = "holidays", .title = "Holidays"},
                  {.id = "work",
                   .title = "Work ",
                   .sourceTitle = "iCloud",
                   .colorHex = "#FF8000",
                   .isWritable = true,
                   .isDefault = true},
              }));
    // The calendars are handed in all the same, so it is the missing access alone that empties the
    // list.
    EXPECT_TRUE(CalendarEventProjection::loadCalendarDescriptors(false, calendars, "work").empty());
    // A default the store does not list marks none.
    for (const CalendarDescriptor& descriptor :
         CalendarEventProjection::loadCalendarDescriptors(true, calendars, "elsewhere")) {
        // The identifier is streamed to tell which calendar was wrongly marked.
        EXPECT_FALSE(descriptor.isDefault) << descriptor.id;
    }
}

}  // namespace
}  // namespace nimbrel
