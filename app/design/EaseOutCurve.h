#pragma once

namespace nimbrel::EaseOutCurve {

// The standard ease-out timing, the cubic Bézier through (0,0), (0,0), (0.58,1), (1,1): the eased
// progress for a linear progress x, both in 0...1 (x is clamped).
double progress(double x);
// The slope d(progress)/dx at x, used to hand an eased motion's velocity over to a spring.
double slope(double x);

}  // namespace nimbrel::EaseOutCurve
