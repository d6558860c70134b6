// How the store's records become the calendar's payloads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/calendar/CalendarEventProjection.h"

namespace nimbrel {
namespace {

TEST(CalendarEventProjectionTest, ColourTextKeepsEachComponentInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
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
    EXPECT_EQ(CalendarEventProjection::occurrenceKey({.eventIdentifier = "  ", .calendarItemIdentifier = "item"}),
              "item|0.0");
    EXPECT_EQ(CalendarEventProjection::occurrenceKey({.startDate = Date{-1.5}}), "anonymous|-1.5");
}

TEST(CalendarEventProjectionTest, ProjectsTheStoresTextsAsTheIslandShowsThem) {
    const CalendarStoreEvent event{
        .eventIdentifier = " e1 ",
        .startDate = Date{600},
        .endDate = Date{1800},
        .location = "  \n ",
        .notes = "Dial in: https://meet.google.com/abc-defg-hij",
        .calendar = CalendarStoreCalendar{.identifier = "c", .title = " Work ", .color = RGBAColor{0, 0.5, 1}}};
    const CalendarContent content = CalendarEventProjection::projection(event);
    EXPECT_EQ(content.eventIdentifier, " e1 ");
    EXPECT_EQ(content.title, "Event");
    EXPECT_EQ(content.location, std::nullopt);
    EXPECT_EQ(content.calendarName, "Work");
    EXPECT_EQ(content.calendarColorHex, "#0080FF");
    EXPECT_EQ(content.joinURLString, "https://meet.google.com/abc-defg-hij");

    CalendarStoreEvent untitled = event;
    untitled.title = "";
    untitled.calendar.reset();
    const CalendarContent bare = CalendarEventProjection::projection(untitled);
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(bare.calendarColorHex, std::nullopt);
    EXPECT_EQ(bare.calendarName, std::nullopt);
}

}  // namespace
}  // namespace nimbrel
