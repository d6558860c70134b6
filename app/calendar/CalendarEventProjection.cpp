/*
 * Turns the calendar store's records into plain values for display, timing and the calendar
 * pickers. Each function works from its arguments alone, apart from the localized fallback title,
 * and keeps no state between calls. Text and colours pass through nonEmpty() and hexString(), so
 * blank text and unusable colours become absent values instead of empty strings. An event whose
 * calendar cannot be found is still projected, only without a colour and a calendar name.
 */
#include "app/calendar/CalendarEventProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/design/NimbrelLocalization.h"
#include "core/calendar/LocalizedTextOrder.h"
#include "core/events/DecimalText.h"
#include "core/events/MeetingURLExtractor.h"
#include "core/events/WhitespaceTrimming.h"

namespace nimbrel::CalendarEventProjection {
namespace {

std::optional<long> byteOf(double component) {
    // Tested first because clamping lets a NaN through and rounding one gives no defined number.
    if (std::isnan(component)) return std::nullopt;
    // Out-of-range components are pulled in before scaling: 1.2 gives 255, and 0.5 gives 127.5,
    // rounded to 128.
    return std::lround(std::clamp(component, 0.0, 1.0) * 255);
}

// The pointer leads into the caller's vector and is valid only while that vector is unchanged. It
// is null when the event names no calendar or none matches.
const CalendarStoreCalendar* calendarOf(const CalendarStoreEvent& event,
                                        const std::vector<CalendarStoreCalendar>& calendars) {
    if (!event.calendarID) return nullptr;
    const auto found = std::find_if(calendars.begin(), calendars.end(), [&](const CalendarStoreCalendar& calendar) {
        return calendar.id == *event.calendarID;
    });
    return found != calendars.end() ? &*found : nullptr;
}

bool listedBefore(const CalendarDescriptor& lhs, const CalendarDescriptor& rhs) {
    const int byTitle = LocalizedTextOrder::compareIgnoringCase(lhs.title, rhs.title);
    if (byTitle != 0) return byTitle < 0;
    return LocalizedTextOrder::compareIgnoringCase(lhs.sourceTitle.value_or(""), rhs.sourceTitle.value_or("")) < 0;
}

}  // namespace

std::optional<std::string> hexString(std::optional<RGBAColor> color) {
    if (!color) return std::nullopt;
    const std::optional<long> red = byteOf(color->red);
    const std::optional<long> green = byteOf(color->green);
    const std::optional<long> blue = byteOf(color->blue);
    // One unusable component drops the whole colour, so no partial text is ever returned.
    if (!red || !green || !blue) return std::nullopt;
    // Room for "#", six digits and the terminator. It suffices because byteOf() stays within
    // 0...255, two digits each: red 1, green 0.5, blue 0 gives "#FF8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02lX%02lX%02lX", *red, *green, *blue);
    return std::string(text);
}

std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string_view trimmed = trimmingWhitespace(*text);
    if (trimmed.empty()) return std::nullopt;
    // The trimmed view refers to the caller's text, so the result is copied into a string of its
    // own.
    return std::string(trimmed);
}

// The start is part of the key because occurrences of a repeating event can share an identifier:
// "abc" starting at 600 gives "abc|600.0". A blank identifier counts as missing and falls through
// to the next choice. Moving an event changes its key.
std::string occurrenceKey(const CalendarStoreEvent& event) {
    const std::string identity =
        nonEmpty(event.eventIdentifier).value_or(nonEmpty(event.calendarItemIdentifier).value_or("anonymous"));
    return identity + "|" + shortestDecimalText(event.startDate.secondsSinceReferenceDate);
}

CalendarContent projection(const CalendarStoreEvent& event, const std::vector<CalendarStoreCalendar>& calendars) {
    const CalendarStoreCalendar* calendar = calendarOf(event, calendars);
    return {.eventIdentifier = event.eventIdentifier,
            .title = event.title ? *event.title : NimbrelLocalization::text("Event").toStdString(),
            .startDate = event.startDate,
            .endDate = event.endDate,
            .isAllDay = event.isAllDay,
            .joinURLString = MeetingURLExtractor::extract(event.url, event.location, event.notes),
            .calendarColorHex = calendar != nullptr ? hexString(calendar->color) : std::nullopt,
            .location = nonEmpty(event.location),
            .calendarName = calendar != nullptr ? nonEmpty(calendar->title) : std::nullopt};
}

// The key holds the trimmed identifier while projection() keeps it as the store gave it, so the
// two texts may differ for one event.
CalendarScheduleItem scheduleItem(const CalendarStoreEvent& event) {
    return {.occurrenceKey = occurrenceKey(event),
            .startDate = event.startDate,
            .endDate = event.endDate,
            .isAllDay = event.isAllDay};
}

std::vector<CalendarDescriptor> loadCalendarDescriptors(bool hasFullAccess,
                                                        const std::vector<CalendarStoreCalendar>& calendars,
                                                        const std::optional<std::string>& defaultCalendarID) {
    if (!hasFullAccess) return {};
    std::vector<CalendarDescriptor> descriptors;
    descriptors.reserve(calendars.size());
    for (const CalendarStoreCalendar& calendar : calendars) {
        // Without a default identifier the comparison is false for every calendar, so none is
        // marked as default.
        descriptors.push_back({.id = calendar.id,
                               .title = calendar.title,
                               .sourceTitle = nonEmpty(calendar.sourceTitle),
                               .colorHex = hexString(calendar.color),
                               .isWritable = calendar.allowsContentModifications,
                               .isDefault = defaultCalendarID == calendar.id});
    }
    // Sorting comes after the account titles were trimmed, so a blank account title sorts like a
    // missing one.
    std::stable_sort(descriptors.begin(), descriptors.end(), listedBefore);
    return descriptors;
}

}  // namespace nimbrel::CalendarEventProjection
