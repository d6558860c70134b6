// What a view of the calendar keeps of the objects it gives: the view reaches a day beyond the window on
// each side, so a full calendar hands over many objects with nothing in the window; and a changed
// occurrence of a series stands in for the occurrence that starts at its recurrence instant, in whatever
// zone that is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/calendar/EarliestOccurrences.h"
#include "platform/eds/EdsCalendarOccurrences.h"
#include "tests/app/platform/eds/EdsCalendarRun.h"
#include "tests/app/platform/eds/EdsStoreExpansion.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::edsDayStart;
using testing_support::edsEventObject;
using testing_support::PrintTo;

std::vector<CalendarStoreEvent> collected(const EdsCalendarOccurrences& occurrences) {
    EarliestOccurrences found;
    occurrences.collect(found);
    return std::move(found).take();
}

std::vector<std::string> titlesOf(const EdsCalendarOccurrences& occurrences) {
    std::vector<std::string> titles;
    for (const CalendarStoreEvent& occurrence : collected(occurrences))
        titles.push_back(occurrence.title.value_or(""));
    return titles;
}

TEST(EdsCalendarOccurrences, EventsOutsideTheWindowTakeNoRoomAndAMovedOccurrenceStillStandsInForItsSlot) {
    // The day of 12 June 2030 (UTC), read from 06:00.
    const EdsEventWindow window{.start = edsDayStart,
                                .end = edsDayStart + Duration::seconds(86'400),
                                .from = edsDayStart + Duration::seconds(6 * 3600),
                                .localZone = i_cal_timezone_get_utc_timezone(),
                                .calendarID = "full"};
    EdsCalendarOccurrences occurrences;
    std::vector<GObjectPointer<ICalComponent>> objects;
    // As many events of the day before as the view may hold, then the day's own.
    for (std::size_t index = 0; index < EdsCalendarOccurrences::maximumObjects; ++index)
        objects.push_back(edsEventObject("before-" + std::to_string(index),
                                         "DTSTART:20300611T090000Z\r\nDTEND:20300611T100000Z\r\n"));
    objects.push_back(edsEventObject("today", "DTSTART:20300612T090000Z\r\nDTEND:20300612T100000Z\r\n"));
    // A daily series whose occurrence of the day was moved to the next day.
    objects.push_back(
        edsEventObject("daily", "DTSTART:20300601T120000Z\r\nDTEND:20300601T130000Z\r\nRRULE:FREQ=DAILY\r\n"));
    objects.push_back(edsEventObject("daily",
                                     "RECURRENCE-ID:20300612T120000Z\r\nDTSTART:20300613T120000Z\r\n"
                                     "DTEND:20300613T130000Z\r\n"));
    occurrences.change(std::move(objects), window);

    EXPECT_EQ(titlesOf(occurrences), std::vector<std::string>{"today"})
        << "the day's event is kept, and the series gives nothing in the slot its moved occurrence left";
}

struct ChangedOccurrenceCase {
    const char* name;
    // DTSTART, DTEND and the rule of the series.
    const char* series;
    // The changed occurrence's RECURRENCE-ID line.
    const char* recurrence;
    // The start of the occurrence of the series it stands in for, in UTC.
    const char* replaced;
};

class EdsChangedOccurrenceTest : public ::testing::TestWithParam<ChangedOccurrenceCase> {};

constexpr const char* inNewYork =
    "DTSTART;TZID=America/New_York:20250612T063700\r\nDTEND;TZID=America/New_York:20250612T064200\r\n"
    "RRULE:FREQ=HOURLY\r\n";
constexpr const char* floatingSeries = "DTSTART:20290612T083700\r\nDTEND:20290612T084200\r\nRRULE:FREQ=HOURLY\r\n";

TEST_P(EdsChangedOccurrenceTest, StandsInForTheOccurrenceAtItsRecurrenceInstant) {
    const GObjectPointer<ICalComponent> series = edsEventObject("meeting", GetParam().series);
    // Moved to 19:07 UTC.
    const GObjectPointer<ICalComponent> changed = edsEventObject(
        "meeting", std::string(GetParam().recurrence) + "\r\nDTSTART:20300612T190700Z\r\nDTEND:20300612T193700Z\r\n");
    // Two days from 12 June 2030 (UTC), read from 06:00, floating times in Berlin.
    const EdsEventWindow window{.start = edsDayStart,
                                .end = edsDayStart + Duration::seconds(2 * 86'400),
                                .from = edsDayStart + Duration::seconds(6 * 3600),
                                .localZone = i_cal_timezone_get_builtin_timezone("Europe/Berlin"),
                                .calendarID = "meetings"};
    // The store's own occurrences of the series, the replaced one left out, and the changed one.
    testing_support::EdsSpans expected = testing_support::edsStoreExpansion(series.get(), window);
    const std::time_t replaced = testing_support::edsUtcTime(GetParam().replaced);
    const auto slot =
        std::find_if(expected.begin(), expected.end(), [&](const auto& span) { return span.first == replaced; });
    ASSERT_NE(slot, expected.end()) << "the series has an occurrence at " << GetParam().replaced;
    expected.erase(slot);
    for (const auto& span : testing_support::edsStoreExpansion(changed.get(), window))
        expected.push_back(span);
    std::sort(expected.begin(), expected.end());

    EdsCalendarOccurrences occurrences;
    std::vector<GObjectPointer<ICalComponent>> objects;
    objects.push_back(GObjectPointer<ICalComponent>{i_cal_component_clone(series.get())});
    objects.push_back(GObjectPointer<ICalComponent>{i_cal_component_clone(changed.get())});
    occurrences.change(std::move(objects), window);
    EXPECT_EQ(testing_support::edsSpansOf(collected(occurrences)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    ChangedOccurrences, EdsChangedOccurrenceTest,
    ::testing::Values(
        // 14:37 in New York.
        ChangedOccurrenceCase{"utcIdOfASeriesInNewYork", inNewYork, "RECURRENCE-ID:20300612T183700Z",
                              "20300612T183700Z"},
        ChangedOccurrenceCase{"idInTheZoneOfTheSeries", inNewYork,
                              "RECURRENCE-ID;TZID=America/New_York:20300612T143700", "20300612T183700Z"},
        ChangedOccurrenceCase{"idInAnotherZone", inNewYork, "RECURRENCE-ID;TZID=Europe/Berlin:20300612T203700",
                              "20300612T183700Z"},
        // Floating times in Berlin: 20:37 there.
        ChangedOccurrenceCase{"floatingIdOfAFloatingSeries", floatingSeries, "RECURRENCE-ID:20300612T203700",
                              "20300612T183700Z"},
        ChangedOccurrenceCase{"utcIdOfAFloatingSeries", floatingSeries, "RECURRENCE-ID:20300612T183700Z",
                              "20300612T183700Z"},
        // The store carries Berlin's clock changes into the series: 18:30 there, not 19:30.
        ChangedOccurrenceCase{
            "idOfASeriesEveryThreeHoursInBerlin",
            "DTSTART;TZID=Europe/Berlin:20280301T013000\r\nDTEND;TZID=Europe/Berlin:20280301T020000\r\n"
            "RRULE:FREQ=HOURLY;INTERVAL=3\r\n",
            "RECURRENCE-ID;TZID=Europe/Berlin:20300612T183000", "20300612T163000Z"},
        // A series read from near the window: 19:43 in Berlin.
        ChangedOccurrenceCase{
            "zonedIdOfASeriesInUTC",
            "DTSTART:20290407T000500Z\r\nDTEND:20290407T000530Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=7\r\n",
            "RECURRENCE-ID;TZID=Europe/Berlin:20300612T194300", "20300612T174300Z"}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
