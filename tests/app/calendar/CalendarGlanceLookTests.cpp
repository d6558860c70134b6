// What each layout of the calendar glance shows, decided apart from its widget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calendar/CalendarGlanceLook.h"
#include "app/design/DesignTokens.h"
#include "tests/app/calendar/CalendarTestValues.h"

namespace nimbrel {
namespace {

using namespace calendar_test_values;

// 10 June 2026, 12:00 in Berlin.
const Date wednesdayNoon = utc(2026, 6, 10, 10);

// Runs the decision with a fixed locale and Berlin's calendar and time zone, so the expected texts
// do not depend on the machine. The calendar is only lent through a raw pointer and goes when this
// function returns.
CalendarGlanceContent decide(const CalendarGlanceInputs& inputs) {
    const std::unique_ptr<icu::Calendar> calendar = berlin();
    return CalendarGlanceLook::content(inputs, calendar.get(), QLocale("en_US"), berlinZone());
}

// The slots start ten minutes apart, not an hour, and last five minutes each. Seven of them from
// 12:01 start at 12:01, 12:11 and so on up to 13:01, all on the same day.
std::vector<CalendarContent> hourly(int count, Date from) {
    std::vector<CalendarContent> events;
    for (int hour = 0; hour < count; ++hour) {
        events.push_back(event("slot", plus(from, hour * 600.0), plus(from, hour * 600.0 + 300)));
        // The titles are alike, so each slot gets an identifier of its own: "slot0", "slot1" and
        // so on.
        events.back().eventIdentifier = "slot" + std::to_string(hour);
    }
    return events;
}

// The hero is the event that leads the card, the suffix counts the others left today, and the dots
// stand for the events, five at the most. With seven events that makes five dots and "+6 more
// today".
TEST(CalendarGlanceLookTest, TheCardCountsTheDaysRemainingEvents) {
    struct CardCase {
        const char* name;
        std::vector<CalendarContent> events;
        std::size_t dots;
        std::optional<std::string> hero;
        std::string suffix;
    };
    // Berlin is two hours ahead of UTC in June, so 22:00 on the 9th to 22:00 on the 10th is
    // exactly the local 10 June. Lunch, in the same way, runs from 13:00 to 14:00.
    const CalendarContent allDay = event("Holiday", utc(2026, 6, 9, 22), utc(2026, 6, 10, 22), true);
    const CalendarContent lunch = event("Lunch", utc(2026, 6, 10, 11), utc(2026, 6, 10, 12));
    // From 23:00 to 01:00 in Berlin: it counts today and runs on into tomorrow.
    const CalendarContent acrossMidnight = event("Night shift", utc(2026, 6, 10, 21), utc(2026, 6, 10, 23));
    // A timed event leads before an all-day one, even if that comes first in the list: with both,
    // Lunch is the hero and Holiday is the "+1". The last row's event ends at the very moment of
    // the card, which already counts as over.
    const std::vector<CardCase> cases{
        {"seven events: five dots, six more", hourly(7, plus(wednesdayNoon, 60)), 5, "slot", "+6 more today"},
        {"one event: no suffix", {lunch}, 1, "Lunch", ""},
        {"an all-day event counts in the suffix", {allDay, lunch}, 2, "Lunch", "+1 more today"},
        {"only all-day events: the first leads", {allDay}, 1, "Holiday", ""},
        {"an event across midnight is today's", {acrossMidnight}, 1, "Night shift", ""},
        {"nothing left: the empty day",
         {event("Ended", plus(wednesdayNoon, -600), wednesdayNoon)},
         0,
         std::nullopt,
         ""},
    };
    for (const CardCase& row : cases) {
        SCOPED_TRACE(row.name);
        const CalendarGlanceContent card = decide({.variant = CalendarGlanceVariant::card(wednesdayNoon, true),
                                                   .date = wednesdayNoon,
                                                   .events = CalendarContentList(row.events)});
        // The dots are read through the date block, so the test stops here if there is none.
        ASSERT_TRUE(card.dateBlock);
        EXPECT_EQ(card.dateBlock->dots.size(), row.dots);
        EXPECT_EQ(card.hero ? std::optional(card.hero->title.toStdString()) : std::nullopt, row.hero);
        EXPECT_EQ(card.hero ? card.hero->remainingSuffix.toStdString() : "", row.suffix);
        // The empty state and the hero exclude each other: exactly one of them shows in each row.
        EXPECT_EQ(card.showsEmptyState, !row.hero);
    }
}

// An all-day event has no useful countdown or clock times, so fixed words take the place of both,
// and not its midnight to midnight range.
TEST(CalendarGlanceLookTest, AnAllDayHeroReadsTodayAndAllDay) {
    const CalendarGlanceContent card =
        decide({.variant = CalendarGlanceVariant::card(wednesdayNoon, true),
                .date = wednesdayNoon,
                .events = {event("Holiday", utc(2026, 6, 9, 22), utc(2026, 6, 10, 22), true)}});
    ASSERT_TRUE(card.hero);
    EXPECT_EQ(card.hero->relative.toStdString(), "Today");
    EXPECT_EQ(card.hero->range.toStdString(), "All-day");
    EXPECT_EQ(card.hero->joinURLString, std::nullopt);
}

TEST(CalendarGlanceLookTest, TheNextDayColumnShowsOnlyALaterDaysEvent) {
    // 25 October 2026 lasts 25 hours in Berlin: its next day starts at 23:00 UTC.
    const Date longDay = utc(2026, 10, 25, 10);
    struct NextDayCase {
        const char* name;
        Date start;
        bool shown;
    };
    // The second row is the telling one. Adding 24 hours to the day's start gives 22:00 UTC, which
    // would take 22:30 for tomorrow, though it is still 23:30 on the 25th in Berlin. The next day
    // has to be found by the calendar.
    const std::vector<NextDayCase> cases{
        {"later the same day", utc(2026, 10, 25, 20), false},
        {"in the 25th hour", utc(2026, 10, 25, 22, 30), false},
        {"at the next midnight", utc(2026, 10, 25, 23), true},
    };
    for (const NextDayCase& row : cases) {
        SCOPED_TRACE(row.name);
        CalendarContent upcoming = event("Flight", row.start, plus(row.start, 3600));
        upcoming.calendarColorHex = "#34C759";
        const CalendarGlanceContent card = decide(
            {.variant = CalendarGlanceVariant::card(longDay, false), .date = longDay, .upcomingEvent = upcoming});
        EXPECT_EQ(card.nextDay.has_value(), row.shown);
        // These two hold in every row: when the column stays out, neither a hero nor the empty
        // state fills the gap.
        EXPECT_FALSE(card.hero);
        EXPECT_FALSE(card.showsEmptyState);
        if (card.nextDay) {
            // The column's label is short, while the accessible value spells out the date and adds
            // the event's title.
            EXPECT_EQ(card.nextDay->dayLabel.toStdString(), "26 Mon");
            EXPECT_EQ(card.nextDay->accessibleValue.toStdString(), "Oct 26, 2026, Flight");
            EXPECT_EQ(card.nextDay->color, RGBAColor::bytes(0x34, 0xC7, 0x59));
        }
    }
}

// The tint stands in when the colour cannot be read, is absent or is not wanted. A missing number
// sign and small letters still make a readable colour.
TEST(CalendarGlanceLookTest, EventsTakeTheirCalendarsColourOnlyWhenAskedAndReadable) {
    struct ColourCase {
        const char* name;
        std::optional<std::string> hex;
        bool useCalendarColor;
        RGBAColor expected;
    };
    const RGBAColor green = RGBAColor::bytes(0x34, 0xC7, 0x59);
    const std::vector<ColourCase> cases{
        {"six digits", "#34C759", true, green},
        {"without the number sign", "34c759", true, green},
        {"a colour name", "green", true, DesignTokens::tintTimer},
        {"no colour", std::nullopt, true, DesignTokens::tintTimer},
        {"the preference off", "#34C759", false, DesignTokens::tintTimer},
    };
    for (const ColourCase& row : cases) {
        SCOPED_TRACE(row.name);
        CalendarContent meeting = event("Sync", plus(wednesdayNoon, 600), plus(wednesdayNoon, 1200));
        meeting.calendarColorHex = row.hex;
        const CalendarGlanceContent card = decide({.variant = CalendarGlanceVariant::card(wednesdayNoon, true),
                                                   .date = wednesdayNoon,
                                                   .events = {meeting},
                                                   .useCalendarColor = row.useCalendarColor});
        ASSERT_TRUE(card.hero);
        EXPECT_EQ(card.hero->color, row.expected);
        // The dot has to agree with the hero, so both must take their colour by the same rule.
        // at() throws if there is no dot, which fails the test instead of reading past the end.
        EXPECT_EQ(card.dateBlock->dots.at(0).color, row.expected);
    }
}

// Each check after the first takes away one condition: the time, the caller's wish, then the
// preference. The last one shows that the preference rules the card as well as the tile.
TEST(CalendarGlanceLookTest, DotsNeedTheCallerThePreferenceAndATime) {
    const CalendarContentList events(hourly(2, plus(wednesdayNoon, 60)));
    const auto dots = [&](CalendarGlanceVariant variant, bool preference) {
        const CalendarGlanceContent content = decide({.variant = std::move(variant),
                                                      .date = wednesdayNoon,
                                                      .events = events,
                                                      .showEventIndicators = preference});
        // 99 stands for a missing date block. No check expects it, so a lost block fails the test
        // and cannot pass for a block without dots.
        return content.dateBlock ? content.dateBlock->dots.size() : 99;
    };
    EXPECT_EQ(dots(CalendarGlanceVariant::tile(true, wednesdayNoon), true), 2u);
    EXPECT_EQ(dots(CalendarGlanceVariant::tile(true, std::nullopt), true), 0u);
    EXPECT_EQ(dots(CalendarGlanceVariant::tile(false, wednesdayNoon), true), 0u);
    EXPECT_EQ(dots(CalendarGlanceVariant::tile(true, wednesdayNoon), false), 0u);
    EXPECT_EQ(dots(CalendarGlanceVariant::card(wednesdayNoon, true), false), 0u);
}

// The tile and the wing show different parts of the date but must read out the same full text. The
// wing shortens it to "Wed" and "10", carries the caption it was given and has no date block.
TEST(CalendarGlanceLookTest, TheTileAndTheWingReadTheCompleteDate) {
    const CalendarGlanceContent tile =
        decide({.variant = CalendarGlanceVariant::tile(false, std::nullopt), .date = wednesdayNoon});
    EXPECT_EQ(tile.accessibleValue.toStdString(), "Wednesday, June 10, 2026");
    const CalendarGlanceContent wing =
        decide({.variant = CalendarGlanceVariant::wing(), .date = wednesdayNoon, .wingCaption = QStringLiteral("12°")});
    ASSERT_TRUE(wing.wingDate);
    EXPECT_EQ(wing.wingDate->weekday.toStdString(), "Wed");
    EXPECT_EQ(wing.wingDate->dayOfMonth.toStdString(), "10");
    EXPECT_EQ(wing.wingCaption, QStringLiteral("12°"));
    EXPECT_EQ(wing.accessibleValue, tile.accessibleValue);
    EXPECT_FALSE(wing.dateBlock);
}

// The scale is held between 0.8 and 1.6, so 0.5 gives the lengths of 0.8 and 2.0 those of 1.6. The
// title's 112 then stops at 179.2, and the dot's 4 does not go below 3.2.
TEST(CalendarGlanceLookTest, LengthsScaleWithinTheirBounds) {
    EXPECT_EQ(CalendarGlanceMetrics::lengths(0.5), CalendarGlanceMetrics::lengths(0.8));
    EXPECT_EQ(CalendarGlanceMetrics::lengths(2.0), CalendarGlanceMetrics::lengths(1.6));
    EXPECT_DOUBLE_EQ(CalendarGlanceMetrics::lengths(2.0).chipTitleMaximumWidth, 112 * 1.6);
    EXPECT_DOUBLE_EQ(CalendarGlanceMetrics::lengths(0.5).dotDiameter, 4 * 0.8);
}

}  // namespace
}  // namespace nimbrel
