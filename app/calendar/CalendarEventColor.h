#pragma once

#include "core/appearance/RGBAColor.h"
#include "core/events/CalendarContent.h"

namespace nimbrel {

// The colour an event is marked with: its calendar's colour while the calendar colours are on and the
// event's colour text reads as one (six hexadecimal digits), else the timer tint.
RGBAColor calendarEventColor(const CalendarContent& event, bool useCalendarColor);

}  // namespace nimbrel
