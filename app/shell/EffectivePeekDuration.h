#pragma once

#include <map>

#include "core/events/HUDEvent.h"
#include "core/events/HUDKind.h"
#include "core/time/Duration.h"

namespace nimbrel {

// How long a presented event peeks: the per-kind time of the notification settings when its kind has
// one, else the event's own, else the base time; doubled when extended time-outs are on (a time too long
// to double within the clock's range is left as it is).
Duration effectivePeekDuration(const HUDEvent& event, const std::map<HUDKind, Duration>& overrides,
                               Duration basePeekDuration, bool extendedTimeouts);

// The general peek time of the settings, in seconds, as a duration: 2.5 s when it cannot be one.
Duration peekDurationOfSettings(double seconds);

}  // namespace nimbrel
