/*
 * Works out the time left of the interval after each recorded date and lets the longest wait
 * decide.
 */
#include "core/updates/AutomaticCheckSchedule.h"

#include <algorithm>

namespace nimbrel {

namespace {

Duration term(const std::optional<WallInstant>& recorded, Duration interval, WallInstant now) {
    if (!recorded || *recorded > now) return Duration::zero();
    // A success 10 hours ago leaves 24 - 10 = 14 hours; one 30 hours ago would give -6, which is
    // raised to zero.
    return std::max(Duration::zero(), interval - (now - *recorded));
}

}  // namespace

Duration AutomaticCheckRecord::remainingWait(WallInstant now) const {
    return std::max(term(lastSuccess, automaticCheckSuccessInterval, now),
                    term(lastFailure, automaticCheckFailureInterval, now));
}

Duration AutomaticCheckRecord::nextDelay(WallInstant now, Duration minimum) const {
    return std::max({Duration::zero(), minimum, remainingWait(now)});
}

}  // namespace nimbrel
