// A series that repeats every few seconds, minutes or hours from long before the window is read from near
// the window: the occurrences read are those the store's generator gives from the series' first one.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/EarliestOccurrences.h"
#include "platform/eds/EdsEventOccurrences.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsSeriesStart.h"
#include "platform/eds/EdsTime.h"
#include "platform/gio/GObjectPointer.h"
#include "tests/app/platform/eds/EdsCalendarRun.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::edsDayStart;
using Spans = std::vector<std::pair<std::time_t, std::time_t>>;

struct SeriesCase {
    const char* name;
    // DTSTART, DTEND and the rule (and any exceptions) of the event.
    const char* lines;
    // Whether it is read from near the window.
    bool moved;
};

class EdsSeriesStartTest : public ::testing::TestWithParam<SeriesCase> {
protected:
    // Floating times are read in Berlin, where the clocks change twice a year.
    ICalTimezone* berlin = i_cal_timezone_get_builtin_timezone("Europe/Berlin");
};

// What the store's generator gives of the object itself from its first occurrence, as the window reads it:
// those that end after `from`, at most an event's bound of them.
Spans generated(ICalComponent* object, const EdsEventWindow& window) {
    struct Found {
        const EdsEventWindow* window;
        Spans spans;
    } found{&window, {}};
    const GObjectPointer<ICalTime> from{
        i_cal_time_new_from_timet_with_zone(timeOfWallInstant(window.start), 0, i_cal_timezone_get_utc_timezone())};
    const GObjectPointer<ICalTime> to{
        i_cal_time_new_from_timet_with_zone(timeOfWallInstant(window.end), 0, i_cal_timezone_get_utc_timezone())};
    const auto add = [](ICalComponent*, ICalTime* start, ICalTime* end, gpointer data, GCancellable*,
                        GError**) -> gboolean {
        auto& into = *static_cast<Found*>(data);
        const auto seconds = [&](ICalTime* time) {
            ICalTimezone* zone = i_cal_time_get_timezone(time);
            if (i_cal_time_is_utc(time)) zone = i_cal_timezone_get_utc_timezone();
            return i_cal_time_as_timet_with_zone(time, zone ? zone : into.window->localZone);
        };
        if (seconds(end) <= timeOfWallInstant(into.window->from)) return TRUE;
        if (into.spans.size() == EarliestOccurrences::maximumPerEvent) return FALSE;
        into.spans.emplace_back(seconds(start), seconds(end));
        return TRUE;
    };
    e_cal_recur_generate_instances_sync(object, from.get(), to.get(), add, &found, nullptr, nullptr, window.localZone,
                                        nullptr, nullptr);
    return found.spans;
}

TEST_P(EdsSeriesStartTest, ReadsTheSameOccurrencesAsFromTheSeriesFirstOne) {
    const std::string text =
        std::string("BEGIN:VEVENT\r\nUID:series\r\nDTSTAMP:20200101T000000Z\r\nSUMMARY:Series\r\n") + GetParam().lines +
        "END:VEVENT\r\n";
    const GObjectPointer<ICalComponent> object{i_cal_component_new_from_string(text.c_str())};
    ASSERT_NE(object, nullptr);
    // Two days from the first one's midnight (UTC), read from 06:00.
    const EdsEventWindow window{.start = edsDayStart,
                                .end = edsDayStart + Duration::seconds(2 * 86'400),
                                .from = edsDayStart + Duration::seconds(6 * 3600),
                                .localZone = berlin,
                                .calendarID = "series"};
    EXPECT_EQ(seriesStartingNear(object.get(), window.from) != nullptr, GetParam().moved);

    Spans read;
    for (const CalendarStoreEvent& event : objectOccurrences(object.get(), window).events) {
        read.emplace_back(
            timeOfWallInstant(*WallInstant::fromSecondsSinceReferenceDate(event.startDate.secondsSinceReferenceDate)),
            timeOfWallInstant(*WallInstant::fromSecondsSinceReferenceDate(event.endDate.secondsSinceReferenceDate)));
    }
    EXPECT_EQ(read, generated(object.get(), window));
}

INSTANTIATE_TEST_SUITE_P(
    Series, EdsSeriesStartTest,
    ::testing::Values(
        SeriesCase{"everySevenMinutesInUTC",
                   "DTSTART:20290407T000500Z\r\nDTEND:20290407T000530Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=7\r\n", true},
        // Floating, in Berlin, through two years of clock changes.
        SeriesCase{"hourlyFloatingAcrossClockChanges",
                   "DTSTART:20280301T013000\r\nDTEND:20280301T021500\r\nRRULE:FREQ=HOURLY\r\n", true},
        SeriesCase{"everyNinetySeconds",
                   "DTSTART:20300501T000000Z\r\nDTEND:20300501T000010Z\r\nRRULE:FREQ=SECONDLY;INTERVAL=90\r\n", true},
        // Its count runs out within the window: the occurrences left are counted from the later start.
        SeriesCase{
            "countedIntoTheWindow",
            "DTSTART:20290612T000000Z\r\nDTEND:20290612T000100Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=5;COUNT=105200\r\n",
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
        SeriesCase{"withAnExceptionInTheWindow",
                   "DTSTART:20290612T000000Z\r\nDTEND:20290612T000100Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=10\r\n"
                   "EXDATE:20300612T070000Z\r\n",
                   true},
        // A count with BY parts cannot be counted on from a later start; a weekly series is short anyway.
        SeriesCase{"countedAndNarrowed",
                   "DTSTART:20290612T000000Z\r\nDTEND:20290612T000100Z\r\nRRULE:FREQ=HOURLY;COUNT=9000;BYHOUR=9\r\n",
                   false},
        SeriesCase{"weekly", "DTSTART:20200612T090000Z\r\nDTEND:20200612T100000Z\r\nRRULE:FREQ=WEEKLY\r\n", false},
        SeriesCase{"recentMinutely", "DTSTART:20300611T090000Z\r\nDTEND:20300611T090030Z\r\nRRULE:FREQ=MINUTELY\r\n",
                   false}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
