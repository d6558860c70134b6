/*
 * Reads the event's colour text only while calendar colours are on; both ways of failing share one
 * fallback tint.
 */
#include "app/calendar/CalendarEventColor.h"

#include "app/design/DesignTokens.h"

namespace nimbrel {

RGBAColor calendarEventColor(const CalendarContent& event, bool useCalendarColor) {
    if (!useCalendarColor) return DesignTokens::tintTimer;
    return RGBAColor::fromHexString(event.calendarColorHex).value_or(DesignTokens::tintTimer);
}

}  // namespace nimbrel
