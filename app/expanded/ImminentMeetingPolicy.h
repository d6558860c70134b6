#pragma once

#include <optional>

#include "core/events/CalendarContent.h"
#include "core/events/Date.h"

namespace nimbrel::ImminentMeetingPolicy {

// How far ahead a meeting counts as imminent.
inline constexpr double lookAheadSeconds = 900;

// The one rule the live-activity strip, the compact ribbon and the idle wings share: the calendar's
// next event is the imminent meeting when it has a join link (any text, even empty), has not ended
// and starts no later than `now` + 900 s. A meeting under way counts.
std::optional<CalendarContent> imminentMeeting(const std::optional<CalendarContent>& nextEvent, Date now);

}  // namespace nimbrel::ImminentMeetingPolicy
