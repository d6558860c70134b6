/*
 * Computes where an arriving part stands at a given second, in functions that keep no state
 * between calls. The poses and the overture's width share one spring helper with different delays
 * and end values, while the row's opacity takes an easing curve. Outside full motion the three
 * public functions return their end values at once.
 */
#include "app/settings/WelcomeArrival.h"

#include <algorithm>
#include <cstddef>

#include "app/design/EaseOutCurve.h"
#include "app/design/MotionAnimation.h"
#include "app/design/SpringMotion.h"

namespace nimbrel::WelcomeArrival {

namespace {

struct Start {
    double delay;
    double offsetY;
    double scale;
};

// In the order of Part.
constexpr Start starts[]{
    {0.30, 14, 0.82}, {0.46, 12, 1}, {0.60, 12, 1}, {0.74, 10, 1},
    {0.86, 10, 1},    {0.98, 10, 1}, {1.06, 12, 1}, {1.18, 8, 0.94},
};

// 0 before `delay`, then the spring's way from 0 to 1 (it may overshoot a little).
double springProgress(double seconds, double delay, double response, double dampingFraction) {
    if (seconds <= delay) {
        return 0;
    }
    const MotionAnimation spring = MotionAnimation::spring(response, dampingFraction);
    // The spring starts one unit short of rest, so adding 1 turns its displacement into 0 at the
    // delay and 1 at rest.
    const SpringState state =
        SpringMotion::advance({-1, 0}, spring.mass, spring.stiffness, spring.damping, seconds - delay);
    return 1 + state.displacement;
}

}  // namespace

Pose pose(Part part, double seconds, ResolvedMotionBehavior motion) {
    if (motion != ResolvedMotionBehavior::full) {
        return {};
    }
    const Start& start = starts[static_cast<std::size_t>(part)];
    const double progress = springProgress(seconds, start.delay, 0.58, 0.84);
    // Only the opacity is clamped, so overshoot may show in the place and the scale. Half way, the
    // icon has opacity 0.5, offset 7 and scale 0.91.
    return {.opacity = std::clamp(progress, 0.0, 1.0),
            .offsetY = start.offsetY * (1 - progress),
            .scale = start.scale + (1 - start.scale) * progress};
}

double overtureWidth(double seconds, ResolvedMotionBehavior motion) {
    if (motion != ResolvedMotionBehavior::full) {
        return 178;
    }
    return 74 + (178 - 74) * springProgress(seconds, 0.06, 0.62, 0.74);
}

double overtureRowOpacity(double seconds, ResolvedMotionBehavior motion) {
    if (motion != ResolvedMotionBehavior::full) {
        return 1;
    }
    return EaseOutCurve::progress((seconds - 0.42) / 0.4);
}

}  // namespace nimbrel::WelcomeArrival
