/*
 * Settles how long an event peeks from settings and the event itself, within the range Duration
 * can hold.
 */
#include "app/shell/EffectivePeekDuration.h"

namespace nimbrel {

Duration effectivePeekDuration(const HUDEvent& event, const std::map<HUDKind, Duration>& overrides,
                               Duration basePeekDuration, bool extendedTimeouts) {
    const auto override = overrides.find(event.kind());
    const Duration duration = override != overrides.end() ? override->second
                                                          : event.peekDuration().value_or(basePeekDuration);
    // An override of 3 s gives 6 s here, even when the event itself asks for 5 s.
    return extendedTimeouts ? duration.checkedAdd(duration).value_or(duration) : duration;
}

Duration peekDurationOfSettings(double seconds) {
    return Duration::fromSeconds(seconds).value_or(Duration::milliseconds(2500));
}

}  // namespace nimbrel
