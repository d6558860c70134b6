#include "app/calendar/CalendarEventProjection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/calendar/LocalizedTextOrder.h"
#include "core/events/MeetingURLExtractor.h"
#include "core/events/WhitespaceTrimming.h"

namespace nimbrel::CalendarEventProjection {
namespace {

int colourByte(double component) {
    const double held = std::isnan(component) ? 0 : std::clamp(component, 0.0, 1.0);
    return static_cast<int>(std::round(held * 255));
}

std::optional<std::string_view> viewOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

}  // namespace

std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string_view trimmed = trimmingWhitespace(*text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::optional<std::string> hexString(const std::optional<RGBAColor>& color) {
    if (!color) return std::nullopt;
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02X%02X%02X", colourByte(color->red), colourByte(color->green),
                  colourByte(color->blue));
    return std::string(text.data());
}

CalendarContent content(const CalendarStoreEvent& event, const CalendarStoreCalendar* calendar,
                        const std::string& untitled) {
    return {
        .eventIdentifier = event.eventIdentifier,
        .title = event.title.value_or(untitled),
        .startDate = event.startDate,
        .endDate = event.endDate,
        .isAllDay = event.isAllDay,
        .joinURLString = MeetingURLExtractor::extract(viewOf(event.url), viewOf(event.location), viewOf(event.notes)),
        .calendarColorHex = calendar != nullptr ? hexString(calendar->color) : std::nullopt,
        .location = nonEmpty(event.location),
        .calendarName = calendar != nullptr ? nonEmpty(calendar->title) : std::nullopt,
    };
}

std::string occurrenceKey(const CalendarStoreEvent& event) {
    const std::string identity =
        nonEmpty(event.eventIdentifier).value_or(nonEmpty(event.calendarItemIdentifier).value_or("anonymous"));
    // The content's identity writes the start the same way; its first part is the key's.
    const CalendarContent start{.title = "", .startDate = event.startDate, .endDate = event.startDate};
    const std::string startIdentity = start.id();
    return identity + startIdentity.substr(0, startIdentity.rfind('|'));
}

ScheduledCalendarProjection scheduled(const CalendarStoreEvent& event, const CalendarStoreCalendar* calendar,
                                      const std::string& untitled) {
    return {
        .item = {.occurrenceKey = occurrenceKey(event),
                 .startDate = event.startDate,
                 .endDate = event.endDate,
                 .isAllDay = event.isAllDay},
        .content = content(event, calendar, untitled),
    };
}

std::vector<CalendarDescriptor> descriptors(const std::vector<CalendarStoreCalendar>& calendars,
                                            const std::optional<std::string>& defaultCalendarID) {
    std::vector<CalendarDescriptor> listed;
    listed.reserve(calendars.size());
    for (const CalendarStoreCalendar& calendar : calendars) {
        listed.push_back({
            .id = calendar.id,
            .title = calendar.title,
            .sourceTitle = nonEmpty(calendar.sourceTitle),
            .colorHex = hexString(calendar.color),
            .isWritable = calendar.allowsContentModifications,
            .isDefault = defaultCalendarID.has_value() && *defaultCalendarID == calendar.id,
        });
    }
    std::stable_sort(listed.begin(), listed.end(), [](const CalendarDescriptor& a, const CalendarDescriptor& b) {
        const int byTitle = LocalizedTextOrder::compareIgnoringCase(a.title, b.title);
        if (byTitle != 0) return byTitle < 0;
        return LocalizedTextOrder::compareIgnoringCase(a.sourceTitle.value_or(""), b.sourceTitle.value_or("")) < 0;
    });
    return listed;
}

}  // namespace nimbrel::CalendarEventProjection
