// Which of a day's events remain, in which order, and how their times read.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarGlanceFormatter.h"
#include "app/calendar/CalendarGlancePolicy.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// An instant given in UTC.
Date utc(int year, unsigned month, unsigned day, int hour, int minute = 0, int second = 0) {
    using namespace std::chrono;
    const sys_seconds instant = sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute) +
                                seconds(second);
    return Date{static_cast<double>(instant.time_since_epoch().count()) - CalendarDate::referenceDateSince1970};
}

Date plus(Date date, double seconds) {
    return Date{date.secondsSinceReferenceDate + seconds};
}

CalendarContent event(const char* title, Date start, Date end, bool isAllDay = false) {
    return {.title = title, .startDate = start, .endDate = end, .isAllDay = isAllDay};
}

std::unique_ptr<icu::Calendar> berlin() {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8("Europe/Berlin")), status);
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

// 10 June 2026, 12:00 in Berlin (UTC+2); the day runs from 22:00 UTC the evening before to 22:00 UTC.
const Date noon = utc(2026, 6, 10, 10);
const Date midnight = utc(2026, 6, 10, 22);

struct RemainingCase {
    std::string name;
    std::vector<CalendarContent> events;
    Date now;
    std::optional<Date> day;
    bool withCalendar;
    std::vector<std::string> expected;
};

class RemainingEventsTest : public ::testing::TestWithParam<RemainingCase> {};

TEST_P(RemainingEventsTest, KeepsTheDaysUnendedEventsInOrder) {
    const RemainingCase& row = GetParam();
    const std::unique_ptr<icu::Calendar> calendar = berlin();
    std::vector<std::string> titles;
    for (const CalendarContent& kept : CalendarGlancePolicy::remainingEvents(
             row.events, row.now, row.day, row.withCalendar ? calendar.get() : nullptr)) {
        titles.push_back(kept.title);
    }
    EXPECT_EQ(titles, row.expected);
}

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

TEST(CalendarGlanceFormatterTest, TimeLabelIsAllDayOrTheShortStartTime) {
    const QTimeZone zone("Europe/Berlin");
    const CalendarContent timed = event("Standup", utc(2026, 6, 10, 7, 30), utc(2026, 6, 10, 8));
    EXPECT_EQ(CalendarGlanceFormatter::timeLabel(timed, QLocale("en_US"), zone).toStdString(), "9:30 AM");
    EXPECT_EQ(CalendarGlanceFormatter::timeLabel(timed, QLocale("de_DE"), zone).toStdString(), "09:30");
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
