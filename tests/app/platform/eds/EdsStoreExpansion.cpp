/*
 * Builds iCalendar events and reduces occurrences to pairs of seconds since 1970, so that two
 * sources of them can be compared. One list comes from libecal's recurrence generator, run on a
 * single component over a window. The other is converted from calendar store records, in the order
 * given.
 */
#include "tests/app/platform/eds/EdsStoreExpansion.h"

#include "core/calendar/EarliestOccurrences.h"
#include "platform/eds/EdsTime.h"

namespace nimbrel::testing_support {

GObjectPointer<ICalComponent> edsEventObject(const std::string& uid, const std::string& lines) {
    // Each line in `lines` must bring its own line ending, or the last one would run into
    // END:VEVENT.
    const std::string text = "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20200101T000000Z\r\nSUMMARY:" + uid + "\r\n" +
                             lines + "END:VEVENT\r\n";
    return GObjectPointer<ICalComponent>{i_cal_component_new_from_string(text.c_str())};
}

namespace {

// Zone names as the store's client reads those of libical.
ICalTimezone* builtinZone(const gchar* tzid, gpointer, GCancellable*, GError**) {
    ICalTimezone* zone = i_cal_timezone_get_builtin_timezone_from_tzid(tzid);
    return zone != nullptr ? zone : i_cal_timezone_get_builtin_timezone(tzid);
}

}  // namespace

EdsSpans edsStoreExpansion(ICalComponent* object, const EdsEventWindow& window) {
    // The callback captures nothing, so its window and results travel through the generator's data
    // pointer.
    struct Found {
        const EdsEventWindow* window;
        EdsSpans spans;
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
            // A time with neither UTC nor a zone of its own is read in the window's local zone.
            if (i_cal_time_is_utc(time)) zone = i_cal_timezone_get_utc_timezone();
            return i_cal_time_as_timet_with_zone(time, zone ? zone : into.window->localZone);
        };
        // An occurrence that ends exactly at `from` is skipped too, without counting towards the
        // bound; TRUE keeps the generator going.
        if (seconds(end) <= timeOfWallInstant(into.window->from)) return TRUE;
        // Checked before adding, so the list stops at the bound; FALSE ends the generation.
        if (into.spans.size() == EarliestOccurrences::maximumPerEvent) return FALSE;
        into.spans.emplace_back(seconds(start), seconds(end));
        return TRUE;
    };
    e_cal_recur_generate_instances_sync(object, from.get(), to.get(), add, &found, builtinZone, nullptr,
                                        window.localZone, nullptr, nullptr);
    return found.spans;
}

EdsSpans edsSpansOf(const std::vector<CalendarStoreEvent>& events) {
    EdsSpans spans;
    for (const CalendarStoreEvent& event : events) {
        spans.emplace_back(
            timeOfWallInstant(*WallInstant::fromSecondsSinceReferenceDate(event.startDate.secondsSinceReferenceDate)),
            timeOfWallInstant(*WallInstant::fromSecondsSinceReferenceDate(event.endDate.secondsSinceReferenceDate)));
    }
    return spans;
}

// For example, "20300612T090000Z" gives 1907485200.
std::time_t edsUtcTime(const char* stamp) {
    const GObjectPointer<ICalTime> time{i_cal_time_new_from_string(stamp)};
    return i_cal_time_as_timet_with_zone(time.get(), i_cal_timezone_get_utc_timezone());
}

}  // namespace nimbrel::testing_support
