#pragma once

#include <QString>

#include "core/time/Duration.h"

namespace nimbrel::DurationFormatting {

// The largest number of seconds a clock shows; anything longer shows this.
inline constexpr int longestClockSeconds = 2'147'483'647;

// A remaining time as the one clock text every view shows: rounded to the nearest second (halves away
// from zero), "m:ss" below an hour and "h:mm:ss" from an hour on. Negative times and NaN show "0:00";
// times beyond longestClockSeconds (a player may report 1e300 s, or infinity) show that longest time.
QString clock(double seconds);
QString clock(Duration duration);

}  // namespace nimbrel::DurationFormatting
