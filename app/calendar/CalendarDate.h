#pragma once

#include "core/events/Date.h"
#include "core/time/WallInstant.h"

namespace nimbrel::CalendarDate {

// Seconds from 1970 to the calendar's reference instant, 2001-01-01 00:00:00 UTC.
inline constexpr double referenceDateSince1970 =
    static_cast<double>(WallInstant::referenceDate().sinceEpoch().wholeSeconds());

// A reading of the wall clock as a calendar date.
inline Date fromWallInstant(WallInstant instant) {
    return Date{instant.secondsSinceReferenceDate()};
}

inline double secondsSince1970(Date date) {
    return date.secondsSinceReferenceDate + referenceDateSince1970;
}

}  // namespace nimbrel::CalendarDate
