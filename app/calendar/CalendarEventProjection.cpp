#include "app/calendar/CalendarEventProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QString>

#include "app/calendar/CalendarGlancePolicy.h"
#include "app/design/NimbrelLocalization.h"
#include "core/events/DecimalText.h"
#include "core/events/MeetingURLExtractor.h"

namespace nimbrel::CalendarEventProjection {
namespace {

std::optional<long> byteOf(double component) {
    if (std::isnan(component)) return std::nullopt;
    return std::lround(std::clamp(component, 0.0, 1.0) * 255);
}

}  // namespace

std::optional<std::string> hexString(std::optional<RGBAColor> color) {
    if (!color) return std::nullopt;
    const std::optional<long> red = byteOf(color->red);
    const std::optional<long> green = byteOf(color->green);
    const std::optional<long> blue = byteOf(color->blue);
    if (!red || !green || !blue) return std::nullopt;
    char text[8];
    std::snprintf(text, sizeof text, "#%02lX%02lX%02lX", *red, *green, *blue);
    return std::string(text);
}

std::optional<std::string> nonEmpty(std::optional<std::string> text) {
    if (!text) return std::nullopt;
    const QString trimmed = QString::fromStdString(*text).trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.toStdString();
}

std::string occurrenceKey(const CalendarStoreEvent& event) {
    const std::string identity =
        nonEmpty(event.eventIdentifier).value_or(nonEmpty(event.calendarItemIdentifier).value_or("anonymous"));
    return identity + "|" + shortestDecimalText(event.startDate.secondsSinceReferenceDate);
}

CalendarContent projection(const CalendarStoreEvent& event) {
    const auto calendarColor = event.calendar ? event.calendar->color : std::nullopt;
    return {.eventIdentifier = event.eventIdentifier,
            .title = event.title.value_or(NimbrelLocalization::text("Event").toStdString()),
            .startDate = event.startDate,
            .endDate = event.endDate,
            .isAllDay = event.isAllDay,
            .joinURLString = MeetingURLExtractor::extract(event.url, event.location, event.notes),
            .calendarColorHex = hexString(calendarColor),
            .location = nonEmpty(event.location),
            .calendarName = event.calendar ? nonEmpty(event.calendar->title) : std::nullopt};
}

std::vector<CalendarContent> remainingToday(const std::vector<CalendarContent>& events, Date now,
                                            const icu::Calendar* calendar) {
    return CalendarGlancePolicy::remainingEvents(events, now, std::nullopt, calendar);
}

}  // namespace nimbrel::CalendarEventProjection
