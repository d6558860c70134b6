/*
 * Decides whether a label scrolls and computes its position from elapsed time alone, keeping no
 * state.
 */
#include "app/design/MarqueeMotion.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::MarqueeMotion {

bool scrolls(double textWidth, double containerWidth, ResolvedMotionBehavior motion) {
    return std::max(0.0, textWidth - containerWidth) > 1 && motion == ResolvedMotionBehavior::full;
}

// With overflow 56, speed 28 and dwell 1.8, half is 3.8 s: the offset is 28 at 2.8 s and again at
// 6.6 s, on the way back.
double offset(double elapsed, double overflow, double speed, double dwell) {
    const double half = overflow / speed + dwell;
    const double u = std::fmod(std::max(0.0, elapsed), 2 * half);
    if (u < dwell) return 0;
    if (u < half) return speed * (u - dwell);
    if (u < dwell + half) return overflow;
    return overflow - speed * (u - dwell - half);
}

}  // namespace nimbrel::MarqueeMotion
