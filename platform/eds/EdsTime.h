#pragma once

#include <ctime>

#include "core/calendar/CalendarStoreRecords.h"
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

// The start of an occurrence read from the store, in seconds since the reference date: what its lists
// are ordered and cut by.
inline double startOf(const CalendarStoreEvent& event) {
    return event.startDate.secondsSinceReferenceDate;
}

}  // namespace nimbrel
