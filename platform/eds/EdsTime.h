#pragma once

#include <ctime>

#include "core/events/Date.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// The store's library counts whole seconds since 1970; the program holds wall instants, and the
// calendar's records dates. These meet only here.
inline WallInstant wallInstantOfTime(std::time_t time) {
    return WallInstant::fromEpoch(Duration::seconds(static_cast<std::int64_t>(time)));
}

inline std::time_t timeOfWallInstant(WallInstant instant) {
    return static_cast<std::time_t>(instant.sinceEpoch().wholeSeconds());
}

inline Date dateOfWallInstant(WallInstant instant) {
    return Date{instant.secondsSinceReferenceDate()};
}

}  // namespace nimbrel
