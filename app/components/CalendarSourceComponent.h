#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The calendar source over the calendar store client it obtains (with the wake signal, the clock-change
// notices and the cue sounds). Provided as CalendarSource, its hub as const CalendarHub and the
// dispatcher's CalendarActionTarget; registered with the source coordinator, which runs it while the
// calendar switch is on. Each immediate settings stage passes whether automatic cues are allowed (not in
// safe mode, not shutting down), the calendar kind's automatic-cue gate and the calendar activity
// settings; each expensive stage the look-ahead, lead and excluded calendars. Shutdown silences its cues.
ComponentFactory calendarSourceComponent();

}  // namespace nimbrel
