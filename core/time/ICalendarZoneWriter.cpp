/*
 * Writes a zone's timeline of offset changes as an iCalendar VTIMEZONE block with the fixed
 * identifier "Local". The expanded timeline is walked once, and changes between the same two
 * offsets are gathered into one observance, which lists its start times instead of a recurrence
 * rule. Each start is the wall-clock time by the offset in force before the change, so the walk
 * carries that offset along.
 */
#include "core/time/ICalendarZoneWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace nimbrel::ICalendarZoneWriter {
namespace {

// "+0130", "-032656".
std::string offsetText(std::int32_t offset) {
    // Split as a magnitude so that the sign is written once: -12416 gives 3 hours, 26 minutes and
    // 56 seconds.
    const std::int32_t size = std::abs(offset);
    char text[16];
    if (size % 60 != 0) {
        std::snprintf(text, sizeof text, "%c%02d%02d%02d", offset < 0 ? '-' : '+', size / 3600, size / 60 % 60,
                      size % 60);
    } else {
        std::snprintf(text, sizeof text, "%c%02d%02d", offset < 0 ? '-' : '+', size / 3600, size / 60 % 60);
    }
    return text;
}

// The local date and time `offset` seconds east of UTC at `instant`: "20300331T020000".
std::string localTimeText(std::int64_t instant, std::int32_t offset) {
    const std::chrono::sys_seconds local{std::chrono::seconds{instant + offset}};
    // Floor rather than truncation, so that times before 1970 fall on their own day and the time
    // of day is not negative.
    const auto day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{local - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

// `starts` must not be empty: its first element becomes DTSTART and the others RDATE lines.
std::string observance(ZoneOffset from, ZoneOffset to, const std::vector<std::string>& starts) {
    const char* kind = to.daylightSaving > 0 ? "DAYLIGHT" : "STANDARD";
    std::string text = std::string("BEGIN:") + kind + "\r\nTZOFFSETFROM:" + offsetText(from.utcOffset) +
                       "\r\nTZOFFSETTO:" + offsetText(to.utcOffset) + "\r\nDTSTART:" + starts.front() + "\r\n";
    for (std::size_t index = 1; index < starts.size(); ++index)
        text += "RDATE:" + starts[index] + "\r\n";
    return text + "END:" + kind + "\r\n";
}

}  // namespace

std::string write(const ZoneTimeline& timeline) {
    const ZoneTimeline changes = timeline.expanded();
    std::string text = "BEGIN:VTIMEZONE\r\nTZID:Local\r\n";
    if (changes.transitions.empty()) {
        // A zone without changes still gets one observance, with the same offset on both sides.
        text += observance(changes.initial, changes.initial, {"16010101T000000"});
    } else {
        std::map<std::pair<ZoneOffset, ZoneOffset>, std::vector<std::string>> startsByChange;
        ZoneOffset from = changes.initial;
        for (const ZoneTransition& change : changes.transitions) {
            // A change at 01:00 UTC from +01:00 to +02:00 is recorded as 02:00, the time by the
            // old offset.
            startsByChange[{from, change.to}].push_back(localTimeText(change.at, from.utcOffset));
            from = change.to;
        }
        for (const auto& [offsets, starts] : startsByChange)
            text += observance(offsets.first, offsets.second, starts);
    }
    return text + "END:VTIMEZONE\r\n";
}

}  // namespace nimbrel::ICalendarZoneWriter
