// A series that repeats every few seconds, minutes or hours from long before the window is read from near
// the window where that gives what the store's generator gives from the series' first occurrence: where its
// times keep one offset from UTC, or where each clock change it went through is a whole number of its
// periods. The generator carries each change into the series as it steps (a step across a skipped hour can
// move the series on by that hour), so any other series is read from its first occurrence. The zoned cases
// go through clock changes between their start and the moment read from, and most windows hold one too.
#include <gtest/gtest.h>

#include "platform/eds/EdsEventOccurrences.h"
#include "platform/eds/EdsSeriesStart.h"
#include "platform/eds/EdsTime.h"
#include "tests/app/platform/eds/EdsCalendarRun.h"
#include "tests/app/platform/eds/EdsStoreExpansion.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct SeriesCase {
    const char* name;
    // DTSTART, DTEND or DURATION, the rule and any exceptions and extra dates of the event.
    const char* lines;
    // Whether it is read from near the window.
    bool moved;
    // Where floating times are read.
    const char* localZone = "Europe/Berlin";
    // The first of the window's two days (UTC), read from 06:00.
    const char* day = "20300612T000000Z";
};

class EdsSeriesStartTest : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(EdsSeriesStartTest, ReadsTheOccurrencesTheStoreGivesFromTheSeriesFirstOne) {
    const GObjectPointer<ICalComponent> object = testing_support::edsEventObject("series", GetParam().lines);
    ASSERT_NE(object, nullptr);
    const WallInstant firstDay = wallInstantOfTime(testing_support::edsUtcTime(GetParam().day));
    const EdsEventWindow window{.start = firstDay,
                                .end = firstDay + Duration::seconds(2 * 86'400),
                                .from = firstDay + Duration::seconds(6 * 3600),
                                .localZone = i_cal_timezone_get_builtin_timezone(GetParam().localZone),
                                .calendarID = "series"};
    EXPECT_EQ(seriesStartingNear(object.get(), window) != nullptr, GetParam().moved);
    EXPECT_EQ(testing_support::edsSpansOf(objectOccurrences(object.get(), window).events),
              testing_support::edsStoreExpansion(object.get(), window));
}

INSTANTIATE_TEST_SUITE_P(
    Series, EdsSeriesStartTest,
    ::testing::Values(
        SeriesCase{"everySevenMinutesInUTC",
                   "DTSTART:20290407T000500Z\r\nDTEND:20290407T000530Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=7\r\n", true},
        SeriesCase{"everyNinetySeconds",
                   "DTSTART:20300501T000000Z\r\nDTEND:20300501T000010Z\r\nRRULE:FREQ=SECONDLY;INTERVAL=90\r\n", true},
        // Each occurrence lasts three days: those that began three days before the window still run in it.
        SeriesCase{"hourlyLastingThreeDays", "DTSTART:20280612T000000Z\r\nDURATION:P3D\r\nRRULE:FREQ=HOURLY\r\n", true},
        // Tokyo's clocks last changed in 1951.
        SeriesCase{"everySevenHoursInTokyo",
                   "DTSTART;TZID=Asia/Tokyo:20280301T013000\r\nDTEND;TZID=Asia/Tokyo:20280301T021500\r\n"
                   "RRULE:FREQ=HOURLY;INTERVAL=7\r\n",
                   true},
        SeriesCase{"floatingWhereTheClocksKeepOneOffset",
                   "DTSTART:20280301T013000\r\nDTEND:20280301T021500\r\nRRULE:FREQ=HOURLY;INTERVAL=5\r\n", true, "UTC"},
        // Its count runs out within the window: the occurrences left are counted from the later start, and
        // neither the exception nor the extra date counts.
        SeriesCase{
            "countedIntoTheWindow",
            "DTSTART:20300101T000300Z\r\nDTEND:20300101T000400Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=7;COUNT=33420\r\n"
            "EXDATE:20300612T060200Z\r\nRDATE:20300612T063300Z\r\n",
            true},
        SeriesCase{"countedOutBeforeTheWindow",
                   "DTSTART:20290612T000000Z\r\nDTEND:20290612T000100Z\r\nRRULE:FREQ=MINUTELY;COUNT=1000\r\n", true},
        // Its BY parts only narrow it down: the same minutes are kept.
        SeriesCase{
            "narrowedByHour",
            "DTSTART:20290612T000000Z\r\nDTEND:20290612T000100Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=15;BYHOUR=9,10\r\n",
            true},
        SeriesCase{"endingWithinTheWindow",
                   "DTSTART:20280612T003000Z\r\nDTEND:20280612T010000Z\r\nRRULE:FREQ=HOURLY;UNTIL=20300612T120000Z\r\n",
                   true},
        // Where the clocks change, through two springs (and autumns) in Berlin and New York.
        SeriesCase{"everyThreeHoursInBerlin",
                   "DTSTART;TZID=Europe/Berlin:20280301T013000\r\nDTEND;TZID=Europe/Berlin:20280301T020000\r\n"
                   "RRULE:FREQ=HOURLY;INTERVAL=3\r\n",
                   false},
        SeriesCase{"floatingEveryThreeHoursInBerlin",
                   "DTSTART:20280301T013000\r\nDTEND:20280301T021500\r\nRRULE:FREQ=HOURLY;INTERVAL=3\r\n", false},
        SeriesCase{"everyHundredMinutesInBerlin",
                   "DTSTART;TZID=Europe/Berlin:20290101T001000\r\nDTEND;TZID=Europe/Berlin:20290101T002000\r\n"
                   "RRULE:FREQ=MINUTELY;INTERVAL=100\r\n",
                   false},
        SeriesCase{"countedInNewYork",
                   "DTSTART;TZID=America/New_York:20291001T004500\r\nDURATION:PT50M\r\n"
                   "RRULE:FREQ=HOURLY;INTERVAL=5;COUNT=1225\r\n"
                   "EXDATE;TZID=America/New_York:20300612T094500\r\nRDATE;TZID=America/New_York:20300612T033000\r\n",
                   false},
        SeriesCase{"untilInBerlin",
                   "DTSTART;TZID=Europe/Berlin:20281030T020000\r\nDTEND;TZID=Europe/Berlin:20281030T021000\r\n"
                   "RRULE:FREQ=HOURLY;INTERVAL=4;UNTIL=20300612T150000Z\r\n",
                   false},
        // In UTC, but its end in Berlin: the occurrences' length follows Berlin's clocks.
        SeriesCase{
            "endingInBerlin",
            "DTSTART:20280101T000000Z\r\nDTEND;TZID=Europe/Berlin:20280101T020000\r\nRRULE:FREQ=HOURLY;INTERVAL=6\r\n",
            false},
        // A count with BY parts cannot be counted on from a later start; a weekly series is short anyway.
        SeriesCase{"countedAndNarrowed",
                   "DTSTART:20290612T000000Z\r\nDTEND:20290612T000100Z\r\nRRULE:FREQ=HOURLY;COUNT=9000;BYHOUR=9\r\n",
                   false},
        // Berlin's clocks change by an hour, Lord Howe's by half an hour: a series whose period divides that
        // keeps its place, through the changes before the window and the one in it (Berlin's spring of 2030
        // on 31 March, its autumn on 27 October, Lord Howe's spring on 6 October).
        // It began two days before Berlin's spring, and is read from two days after it.
        SeriesCase{"everyMinuteInBerlinAcrossSpring",
                   "DTSTART;TZID=Europe/Berlin:20300329T063730\r\nDURATION:PT5M\r\nRRULE:FREQ=MINUTELY\r\n", true,
                   "Europe/Berlin", "20300402T000000Z"},
        SeriesCase{"everyQuarterHourInBerlinIntoAutumn",
                   "DTSTART;TZID=Europe/Berlin:20290301T004500\r\nDTEND;TZID=Europe/Berlin:20290301T010000\r\n"
                   "RRULE:FREQ=MINUTELY;INTERVAL=15\r\n",
                   true, "Europe/Berlin", "20301026T000000Z"},
        SeriesCase{"floatingHourlyInBerlinIntoSpring",
                   "DTSTART:20290301T023000\r\nDTEND:20290301T024500\r\nRRULE:FREQ=HOURLY\r\n", true, "Europe/Berlin",
                   "20300330T000000Z"},
        // It began within the hour its first spring skipped.
        SeriesCase{"startedInASkippedHourInBerlin",
                   "DTSTART;TZID=Europe/Berlin:20290325T023000\r\nDURATION:PT1M\r\nRRULE:FREQ=MINUTELY;INTERVAL=20\r\n",
                   true, "Europe/Berlin", "20300330T000000Z"},
        SeriesCase{"everyQuarterHourOnLordHoweIntoSpring",
                   "DTSTART;TZID=Australia/Lord_Howe:20290301T001500\r\nDURATION:PT10M\r\n"
                   "RRULE:FREQ=MINUTELY;INTERVAL=15\r\n",
                   true, "Europe/Berlin", "20301005T000000Z"},
        SeriesCase{"hourlyOnLordHoweIntoSpring",
                   "DTSTART;TZID=Australia/Lord_Howe:20290301T001500\r\nDURATION:PT10M\r\nRRULE:FREQ=HOURLY\r\n", false,
                   "Europe/Berlin", "20301005T000000Z"},
        SeriesCase{"everyTwoHoursInBerlinIntoSpring",
                   "DTSTART;TZID=Europe/Berlin:20290301T013000\r\nDURATION:PT10M\r\nRRULE:FREQ=HOURLY;INTERVAL=2\r\n",
                   false, "Europe/Berlin", "20300330T000000Z"},
        // Its occurrence began on one side of the skipped hour and ended on the other: later ones last an
        // hour longer.
        SeriesCase{"endingAcrossASkippedHourInBerlin",
                   "DTSTART;TZID=Europe/Berlin:20300331T015500\r\nDTEND;TZID=Europe/Berlin:20300331T030500\r\n"
                   "RRULE:FREQ=MINUTELY;INTERVAL=5\r\n",
                   false, "Europe/Berlin", "20300403T000000Z"},
        // What a count or BY parts skip at a change cannot be told from a later start.
        SeriesCase{"countedInBerlin",
                   "DTSTART;TZID=Europe/Berlin:20300301T000000\r\nDURATION:PT1M\r\n"
                   "RRULE:FREQ=MINUTELY;INTERVAL=10;COUNT=5000\r\n",
                   false, "Europe/Berlin", "20300330T000000Z"},
        SeriesCase{"narrowedByHourInBerlin",
                   "DTSTART;TZID=Europe/Berlin:20290301T000000\r\nDURATION:PT1M\r\n"
                   "RRULE:FREQ=MINUTELY;INTERVAL=15;BYHOUR=1,2,3,4\r\n",
                   false, "Europe/Berlin", "20300330T000000Z"},
        // Sao Paulo and Istanbul last changed their clocks in 2019 and 2016; the definitions of both end in
        // an observance of 2038 that changes nothing. A series that began after the last change keeps one
        // offset; one that began before went through an hour.
        SeriesCase{"everySevenMinutesInSaoPauloSinceItsLastChange",
                   "DTSTART;TZID=America/Sao_Paulo:20300501T000300\r\nDURATION:PT1M\r\n"
                   "RRULE:FREQ=MINUTELY;INTERVAL=7\r\n",
                   true},
        SeriesCase{"everyHalfHourInSaoPauloThroughItsLastChange",
                   "DTSTART;TZID=America/Sao_Paulo:20190214T000300\r\nDURATION:PT1M\r\n"
                   "RRULE:FREQ=MINUTELY;INTERVAL=30\r\n",
                   true, "Europe/Berlin", "20190220T000000Z"},
        SeriesCase{"everySevenMinutesInIstanbul",
                   "DTSTART;TZID=Europe/Istanbul:20300501T000300\r\nDURATION:PT1M\r\n"
                   "RRULE:FREQ=MINUTELY;INTERVAL=7\r\n",
                   true},
        SeriesCase{"weekly", "DTSTART:20200610T090000Z\r\nDTEND:20200610T100000Z\r\nRRULE:FREQ=WEEKLY\r\n", false},
        SeriesCase{"recentMinutely", "DTSTART:20300611T090000Z\r\nDTEND:20300611T090030Z\r\nRRULE:FREQ=MINUTELY\r\n",
                   false}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
