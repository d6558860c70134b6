/*
 * Does its arithmetic on the duration since the origin, so an instant overflows, or is held at a
 * limit, exactly where that Duration does.
 */
#include "core/time/MonotonicInstant.h"

namespace nimbrel {

std::optional<MonotonicInstant> MonotonicInstant::checkedAdd(Duration offset) const {
    if (const auto moved = sinceOrigin_.checkedAdd(offset)) {
        return MonotonicInstant(*moved);
    }
    // Reached only when the moved duration does not fit.
    return std::nullopt;
}

std::optional<Duration> MonotonicInstant::checkedSubtract(MonotonicInstant earlier) const {
    return sinceOrigin_.checkedSubtract(earlier.sinceOrigin_);
}

MonotonicInstant MonotonicInstant::saturatingAdd(Duration offset) const {
    return MonotonicInstant(sinceOrigin_.saturatingAdd(offset));
}

}  // namespace nimbrel
