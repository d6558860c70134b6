// What a view of the calendar keeps of the objects it gives: the view reaches a day beyond the window on
// each side, so a full calendar hands over many objects with nothing in the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calendar/EarliestOccurrences.h"
#include "platform/eds/EdsCalendarOccurrences.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/gio/GObjectPointer.h"
#include "tests/app/platform/eds/EdsCalendarRun.h"

namespace nimbrel {
namespace {

using testing_support::edsDayStart;

GObjectPointer<ICalComponent> event(const std::string& uid, const std::string& lines) {
    const std::string text = "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20200101T000000Z\r\nSUMMARY:" + uid + "\r\n" +
                             lines + "END:VEVENT\r\n";
    return GObjectPointer<ICalComponent>{i_cal_component_new_from_string(text.c_str())};
}

std::vector<std::string> titlesOf(const EdsCalendarOccurrences& occurrences) {
    EarliestOccurrences found;
    occurrences.collect(found);
    std::vector<std::string> titles;
    for (const CalendarStoreEvent& occurrence : std::move(found).take())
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
        objects.push_back(
            event("before-" + std::to_string(index), "DTSTART:20300611T090000Z\r\nDTEND:20300611T100000Z\r\n"));
    objects.push_back(event("today", "DTSTART:20300612T090000Z\r\nDTEND:20300612T100000Z\r\n"));
    // A daily series whose occurrence of the day was moved to the next day.
    objects.push_back(event("daily", "DTSTART:20300601T120000Z\r\nDTEND:20300601T130000Z\r\nRRULE:FREQ=DAILY\r\n"));
    objects.push_back(event("daily",
                            "RECURRENCE-ID:20300612T120000Z\r\nDTSTART:20300613T120000Z\r\n"
                            "DTEND:20300613T130000Z\r\n"));
    occurrences.change(std::move(objects), window);

    EXPECT_EQ(titlesOf(occurrences), std::vector<std::string>{"today"})
        << "the day's event is kept, and the series gives nothing in the slot its moved occurrence left";
}

}  // namespace
}  // namespace nimbrel
