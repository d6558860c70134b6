// Which of a day's events remain, in which order, and how their times read.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/calendar/CalendarGlanceFormatter.h"
#include "app/calendar/CalendarGlancePolicy.h"
#include "tests/app/calendar/CalendarTestValues.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using namespace calendar_test_values;

// 10 June 2026, 12:00 in Berlin (UTC+2); the day runs from 22:00 UTC the evening before to 22:00 UTC.
const Date noon = utc(2026, 6, 10, 10);
// The first instant of 11 June in Berlin, so it does double duty: an all-day event of the 10th
// ends here, and an event that starts here belongs to the next day.
const Date midnight = utc(2026, 6, 10, 22);

// One row of the table below. The rows differ in the instant asked about, the day asked for and
// whether a calendar is passed, so each rule can fail under its own case.
struct RemainingCase {
    std::string name;
    std::vector<CalendarContent> events;
    // Events whose end is at or before this instant are expected to be gone.
    Date now;
    // With no value the window closes at the end of the day that holds `now`. A value moves that
    // end to the close of the given day but does not move the beginning, so the rest of today
    // stays in the list.
    std::optional<Date> day;
    // False hands the policy a null calendar, and the window is then 86,400 seconds counted from
    // `now` instead of a day that ends at midnight.
    bool withCalendar;
    // Titles in the order the policy must return them.
    std::vector<std::string> expected;
};

class RemainingEventsTest : public ::testing::TestWithParam<RemainingCase> {};

// Compares titles rather than whole events, so every event within a row needs a title of its own
// for a failure to show which one was lost or moved.
TEST_P(RemainingEventsTest, KeepsTheDaysUnendedEventsInOrder) {
    const RemainingCase& row = GetParam();
    // The policy gets a raw pointer to this calendar, so the owner is held here for the whole test
    // and not created inside the call.
    const std::unique_ptr<icu::Calendar> calendar = berlin();
    std::vector<std::string> titles;
    for (const CalendarContent& kept : CalendarGlancePolicy::remainingEvents(
             CalendarContentList(row.events), row.now, row.day, row.withCalendar ? calendar.get() : nullptr)) {
        titles.push_back(kept.title);
    }
    // Comparing the whole list at once catches a missing event, an extra one and a wrong order
    // alike.
    EXPECT_EQ(titles, row.expected);
}

// Both edges of the window are tried one second apart. An end at 10:00:00 UTC equals `now` and is
// dropped, while 10:00:01 stays; a start at 21:59:59 UTC stays, while 22:00:00 is dropped. The
// order is by start, then by end: "conference" (9 June, 07:00) precedes "all day" (9 June, 22:00)
// and "lunch" (10 June, 11:00), and of three starts at 12:00 the ends at 13:00 come before the one
// at 14:00. The two equal spans keep their given order, so the sort has to be stable.
INSTANTIATE_TEST_SUITE_P(
    Days, RemainingEventsTest,
    ::testing::Values(RemainingCase{"EndingAtNowHasEnded",
                                    {event("ends now", plus(noon, -600), noon),
                                     event("ends a second later", plus(noon, -600), plus(noon, 1))},
                                    noon,
                                    std::nullopt,
                                    true,
                                    {"ends a second later"}},
                      RemainingCase{"StartingAtMidnightIsTomorrows",
                                    {event("at midnight", midnight, plus(midnight, 600)),
                                     event("a second before", plus(midnight, -1), plus(midnight, 600))},
                                    noon,
                                    std::nullopt,
                                    true,
                                    {"a second before"}},
                      RemainingCase{"RunningSinceYesterdayComesFirst",
                                    {event("lunch", utc(2026, 6, 10, 11), utc(2026, 6, 10, 12)),
                                     event("conference", utc(2026, 6, 9, 7), utc(2026, 6, 11, 15)),
                                     event("all day", utc(2026, 6, 9, 22), midnight, true)},
                                    noon,
                                    std::nullopt,
                                    true,
                                    {"conference", "all day", "lunch"}},
                      RemainingCase{"EqualStartsShorterFirstEqualEventsInGivenOrder",
                                    {event("long", utc(2026, 6, 10, 12), utc(2026, 6, 10, 14)),
                                     event("short A", utc(2026, 6, 10, 12), utc(2026, 6, 10, 13)),
                                     event("short B", utc(2026, 6, 10, 12), utc(2026, 6, 10, 13))},
                                    noon,
                                    std::nullopt,
                                    true,
                                    {"short A", "short B", "long"}},
                      RemainingCase{"TomorrowAsTheDayKeepsTodaysRest",
                                    {event("tomorrow", utc(2026, 6, 11, 8), utc(2026, 6, 11, 9)),
                                     event("this afternoon", utc(2026, 6, 10, 13), utc(2026, 6, 10, 14)),
                                     event("the day after", utc(2026, 6, 11, 22), utc(2026, 6, 11, 23))},
                                    noon,
                                    utc(2026, 6, 11, 10),
                                    true,
                                    {"this afternoon", "tomorrow"}},
                      // 29 March 2026 has 23 hours in Berlin: it ends at 22:00 UTC, not at 23:00 UTC.
                      RemainingCase{"AClockChangeDayEndsByTheCalendar",
                                    {event("00:30 on the 30th", utc(2026, 3, 29, 22, 30), utc(2026, 3, 29, 23)),
                                     event("23:30 on the 29th", utc(2026, 3, 29, 21, 30), utc(2026, 3, 29, 22))},
                                    utc(2026, 3, 29, 10),
                                    std::nullopt,
                                    true,
                                    {"23:30 on the 29th"}},
                      RemainingCase{"WithoutACalendarADayIs86400Seconds",
                                    {event("just inside", plus(noon, 86'399), plus(noon, 90'000)),
                                     event("just outside", plus(noon, 86'400), plus(noon, 90'000))},
                                    noon,
                                    std::nullopt,
                                    false,
                                    {"just inside"}}),
    testing_support::CaseName());

// Keeps the order of the list, so the ranking test below checks the order of the remaining events
// as well as which they are.
std::vector<std::string> titles(const CalendarContentList& events) {
    std::vector<std::string> shown;
    for (const CalendarContent& kept : events)
        shown.push_back(kept.title);
    return shown;
}

// The hero is the earliest timed event in the list, or the first all-day one if there is no timed
// event. What remains keeps its given order.
TEST(CalendarGlancePolicyTest, RankLeadsWithTheFirstTimedEvent) {
    // The two all-day events have the same span and differ in title, so when both are given the
    // position in the list has to decide which one leads.
    const CalendarContent allDayA = event("A", utc(2026, 6, 9, 22), midnight, true);
    const CalendarContent allDayB = event("B", utc(2026, 6, 9, 22), midnight, true);
    // Shares its title with the all-day "B". The two never meet in one row, so an expected "B" is
    // unambiguous.
    const CalendarContent timedB = event("B", utc(2026, 6, 10, 12), utc(2026, 6, 10, 13));
    const CalendarContent timedC = event("C", utc(2026, 6, 10, 14), utc(2026, 6, 10, 15));
    // An empty `hero` stands for a ranking with nothing to lead it, which is what an empty list
    // gives.
    struct RankCase {
        const char* name;
        std::vector<CalendarContent> events;
        std::optional<std::string> hero;
        std::vector<std::string> rest;
    };
    // In the third row the timed "B" stands at positions 0 and 2. The first becomes the hero and
    // its copy is removed too, which leaves "A" and "C"; removing by position alone would show the
    // same meeting twice.
    const std::vector<RankCase> cases{
        {"timed events lead all-day ones", {allDayA, timedB, timedC}, "B", {"A", "C"}},
        {"the first all-day event leads when all are", {allDayA, allDayB}, "A", {"B"}},
        {"a duplicate of the hero goes with it", {timedB, allDayA, timedB, timedC}, "B", {"A", "C"}},
        {"nothing", {}, std::nullopt, {}},
    };
    for (const RankCase& row : cases) {
        SCOPED_TRACE(row.name);
        const CalendarGlancePolicy::CalendarRanking ranking =
            CalendarGlancePolicy::rank(CalendarContentList(row.events));
        // The hero is tested before it is read, and both sides are optionals, so a missing hero
        // matches a row that expects none and never an empty title.
        EXPECT_EQ(ranking.hero ? std::optional(ranking.hero->title) : std::nullopt, row.hero);
        EXPECT_EQ(titles(ranking.rest), row.rest);
    }
}

// The event's end and all-day flag matter here as well as its start: they decide between "now",
// "Today" and "Ended" once the start has passed.
struct RelativeCase {
    std::string name;
    CalendarContent event;
    Date now;
    std::string expected;
};

class RelativeLabelTest : public ::testing::TestWithParam<RelativeCase> {};

// The zone is passed in explicitly, so the result does not hang on the time zone of the machine
// that runs the test.
TEST_P(RelativeLabelTest, SaysHowFarOffTheStartIs) {
    const RelativeCase& row = GetParam();
    EXPECT_EQ(CalendarGlanceFormatter::relativeLabel(row.event, row.now, QLocale("en_US"), berlinZone()).toStdString(),
              row.expected);
}

// Below an hour the minutes round up: 30 seconds give 1. At 3,570 seconds rounding up would reach
// 60, so the label changes to the phrase, which says 59 minutes. An end equal to `now` already
// counts as ended. The all-day event of the 11th is asked about at 10:00 in Berlin, 14 hours
// before its midnight. Around a clock change the calendar day decides: 23 real hours from noon to
// noon are "tomorrow", but 23 hours from 13:00 on the 29th to 12:00 on the 30th fall short of a
// day and stay hours.
INSTANTIATE_TEST_SUITE_P(
    Starts, RelativeLabelTest,
    ::testing::Values(
        RelativeCase{"ThirtySecondsIsOneMinute", event("e", plus(noon, 30), plus(noon, 600)), noon, "in 1 min"},
        RelativeCase{"FiftyNineMinutes", event("e", plus(noon, 59 * 60), plus(noon, 7200)), noon, "in 59 min"},
        RelativeCase{"FiftyNineAndAHalfMinutesIsAPhrase", event("e", plus(noon, 59 * 60 + 30), plus(noon, 7200)), noon,
                     "in 59 minutes"},
        RelativeCase{"TwoHoursAhead", event("e", plus(noon, 7200), plus(noon, 9000)), noon, "in 2 hours"},
        RelativeCase{"RunningTimedEventIsNow", event("e", plus(noon, -60), plus(noon, 600)), noon, "now"},
        RelativeCase{"RunningAllDayEventIsToday", event("e", utc(2026, 6, 9, 22), midnight, true), noon, "Today"},
        RelativeCase{"EndedAllDayEventHasEnded", event("e", utc(2026, 6, 8, 22), utc(2026, 6, 9, 22), true), noon,
                     "Ended"},
        RelativeCase{"EndingNowHasEnded", event("e", plus(noon, -600), noon), noon, "Ended"},
        RelativeCase{"TomorrowsAllDayEventCountsItsHours", event("e", midnight, utc(2026, 6, 11, 22), true),
                     utc(2026, 6, 10, 8), "in 14 hours"},
        // From noon on 28 March to noon on the 29th, whose day has 23 hours, is one calendar day.
        RelativeCase{"NoonToNoonAcrossTheShortDayIsTomorrow", event("e", utc(2026, 3, 29, 10), utc(2026, 3, 29, 11)),
                     utc(2026, 3, 28, 11), "tomorrow"},
        RelativeCase{"TwentyThreeRealHoursLaterOnTheShortDay", event("e", utc(2026, 3, 30, 10), utc(2026, 3, 30, 11)),
                     utc(2026, 3, 29, 11), "in 23 hours"},
        // From noon on 24 October to noon on the 25th, whose day has 25 hours, is one calendar day too.
        RelativeCase{"NoonToNoonAcrossTheLongDayIsTomorrow", event("e", utc(2026, 10, 25, 11), utc(2026, 10, 25, 12)),
                     utc(2026, 10, 24, 10), "tomorrow"}),
    testing_support::CaseName());

// 07:30 and 08:00 UTC read two hours later in Berlin's summer time. The dash is U+2013 with no
// spaces around it.
TEST(CalendarGlanceFormatterTest, RangeLabelJoinsTheTimesWithABareDash) {
    const CalendarContent timed = event("Standup", utc(2026, 6, 10, 7, 30), utc(2026, 6, 10, 8));
    EXPECT_EQ(CalendarGlanceFormatter::rangeLabel(timed, QLocale("de_DE"), berlinZone()).toStdString(),
              "09:30\u201310:00");
    // Hours and minutes in every locale, the C locale included.
    EXPECT_EQ(CalendarGlanceFormatter::rangeLabel(timed, QLocale::c(), berlinZone()).toStdString(), "09:30\u201310:00");
    // Covers three Berlin days, 10 to 12 June. The all-day flag replaces the times, however long
    // the event is.
    const CalendarContent allDay = event("Holiday", utc(2026, 6, 9, 22), utc(2026, 6, 12, 22), true);
    EXPECT_EQ(CalendarGlanceFormatter::rangeLabel(allDay, QLocale("en_US"), berlinZone()).toStdString(), "All-day");
}

// Whether the end is shown depends on the two instants and not on their printed texts: two of the
// rows print the same time twice and must still show both.
TEST(CalendarGlanceFormatterTest, RangeLabelIsTheStartAloneWhenTheEndFallsInTheSameMinute) {
    struct RangeCase {
        const char* name;
        Date start;
        Date end;
        const char* expected;
    };
    const Date midnightInBerlin = utc(2026, 6, 9, 22);
    // Minutes are compared, not lengths: 00:10:00 to 00:10:59 lasts 59 seconds and gives one time,
    // while 00:00:50 to 00:01:10 lasts 20 and gives two. In the last row 00:30 UTC is 02:30 in
    // summer time and 01:30 UTC is 02:30 in winter time.
    const std::vector<RangeCase> cases{
        {"thirty seconds from midnight", midnightInBerlin, plus(midnightInBerlin, 30), "00:00"},
        {"to the last second of the minute", plus(midnightInBerlin, 600), plus(midnightInBerlin, 659), "00:10"},
        {"no length", utc(2026, 6, 10, 7, 30), utc(2026, 6, 10, 7, 30), "09:30"},
        {"twenty seconds across a minute", plus(midnightInBerlin, 50), plus(midnightInBerlin, 70), "00:00\u201300:01"},
        {"a whole day", utc(2026, 6, 10, 8), utc(2026, 6, 11, 8), "10:00\u201310:00"},
        // On 25 October 2026 Berlin's clocks go back from 03:00 to 02:00: an hour later they read the same.
        {"the hour the clocks repeat", utc(2026, 10, 25, 0, 30), utc(2026, 10, 25, 1, 30), "02:30\u201302:30"},
    };
    for (const RangeCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CalendarGlanceFormatter::rangeLabel(event("e", row.start, row.end), QLocale("de_DE"), berlinZone())
                      .toStdString(),
                  row.expected);
    }
}

TEST(CalendarGlanceFormatterTest, WeekdayDayLabelFollowsTheLocaleWithACapital) {
    // Half past midnight on Thursday the 11th in Berlin; a label made from the UTC date would say
    // Wednesday the 10th.
    const Date thursday = utc(2026, 6, 10, 22, 30);
    EXPECT_EQ(CalendarGlanceFormatter::weekdayDayLabel(thursday, QLocale("en_US"), berlinZone()).toStdString(),
              "11 Thu");
    // The locale decides whether the day number or the weekday comes first. French writes its
    // weekdays in lower case, so the capital has to be added by the formatter.
    EXPECT_EQ(CalendarGlanceFormatter::weekdayDayLabel(thursday, QLocale("fr_FR"), berlinZone()).toStdString(),
              "Jeu. 11");
    // An instant some three million years ahead gives an empty label, not a wrong date.
    EXPECT_EQ(CalendarGlanceFormatter::weekdayDayLabel(Date{1e14}, QLocale("en_US"), berlinZone()).toStdString(), "");
}

TEST(CalendarGlanceFormatterTest, TimeLabelIsAllDayOrTheStartInHoursAndMinutes) {
    const QTimeZone zone("Europe/Berlin");
    const CalendarContent timed = event("Standup", utc(2026, 6, 10, 7, 30), utc(2026, 6, 10, 8));
    // U+202F is the narrow no-break space that the locale data puts before AM. The escape takes
    // exactly four hexadecimal digits, so the "A" after it is not swallowed.
    EXPECT_EQ(CalendarGlanceFormatter::timeLabel(timed, QLocale("en_US"), zone).toStdString(), "9:30\u202FAM");
    EXPECT_EQ(CalendarGlanceFormatter::timeLabel(timed, QLocale("de_DE"), zone).toStdString(), "09:30");
    EXPECT_EQ(CalendarGlanceFormatter::timeLabel(timed, QLocale::c(), zone).toStdString(), "09:30");
    // The same locale in another zone.
    EXPECT_EQ(CalendarGlanceFormatter::timeLabel(timed, QLocale("en_US"), QTimeZone("Asia/Tokyo")).toStdString(),
              "4:30\u202FPM");
    // Noon to midnight is just half a day, so it is the flag and not the length that makes the
    // label "All-day".
    EXPECT_EQ(CalendarGlanceFormatter::timeLabel(event("Holiday", noon, midnight, true), QLocale("de_DE"), zone)
                  .toStdString(),
              "All-day");
    EXPECT_EQ(CalendarGlanceFormatter::timeLabel(event("Far", Date{1e14}, Date{1e14 + 60}), QLocale("en_US"), zone)
                  .toStdString(),
              "");
}

TEST(CalendarGlanceFormatterTest, WeekdayLabelStartsWithACapital) {
    const QTimeZone zone("Europe/Berlin");
    // 22:30 UTC on Wednesday is already Thursday in Berlin.
    const Date thursday = utc(2026, 6, 10, 22, 30);
    EXPECT_EQ(CalendarGlanceFormatter::weekdayLabel(thursday, QLocale("en_US"), zone).toStdString(), "Thu");
    EXPECT_EQ(CalendarGlanceFormatter::weekdayLabel(thursday, QLocale("fr_FR"), zone).toStdString(), "Jeu.");
}

}  // namespace
}  // namespace nimbrel
