#pragma once

#include "app/design/ResolvedMotionBehavior.h"

namespace nimbrel::MarqueeMotion {

// Every scrolling label moves at this speed and rests this long at each end.
inline constexpr double pointsPerSecond = 28;
inline constexpr double dwellSeconds = 1.8;
// Width of the fade at each edge of a scrolling label.
inline constexpr double fadeWidth = 8;

// A text scrolls when it overflows its space by more than 1 point and motion is at its full level;
// otherwise it is cut off with an ellipsis.
bool scrolls(double textWidth, double containerWidth, ResolvedMotionBehavior motion);
// How far left the text is moved `elapsed` seconds into its cycle: rest, slide by `overflow`, rest,
// slide back. One cycle lasts 2 × (overflow / speed + dwell).
double offset(double elapsed, double overflow, double speed = pointsPerSecond, double dwell = dwellSeconds);

}  // namespace nimbrel::MarqueeMotion
