/*
 * Computes the playing meter's bars and size as plain functions of their arguments, so every
 * caller with the same count, scale, liveness and seconds gets the same picture. Each bar's height
 * is the full height times an envelope falling towards the ends times a level mixed from still to
 * live.
 */
#include "app/expanded/PlayingIndicatorLook.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nimbrel::PlayingIndicatorLook {
namespace {

constexpr double meterHeight = 15;
constexpr double bar = 2.4;
constexpr double spacing = 2;
// Radians per second and phase of each bar, by its index modulo 5.
constexpr std::array<double, 5> frequencies{4.6, 6.1, 5.3, 6.9, 4.9};
constexpr std::array<double, 5> phases{0.0, 1.7, 3.4, 2.2, 5.0};

}  // namespace

bool isLive(bool animating, ResolvedMotionBehavior motion) {
    return animating && motion == ResolvedMotionBehavior::full;
}

MotionAnimation liveSwitch(ResolvedMotionBehavior motion) {
    return motion == ResolvedMotionBehavior::full ? MotionAnimation::easeOut(0.3) : MotionAnimation::none();
}

std::vector<Bar> bars(int count, double scale, double liveness, double seconds) {
    std::vector<Bar> result;
    const double centre = (count - 1) * 0.5;
    const auto between = [liveness](double still, double live) { return still + (live - still) * liveness; };
    for (int index = 0; index < count; ++index) {
        const auto k = static_cast<std::size_t>(index % 5);
        const double liveLevel = 0.6 + 0.4 * (0.5 + 0.5 * std::sin(seconds * frequencies[k] + phases[k]));
        // Of five bars (centre 2) the envelopes are 0.5, 0.75, 1, 0.75, 0.5. The floor of 1 under
        // the divisor keeps a single bar, whose centre is 0, from dividing by zero.
        const double envelope = 1 - 0.5 * std::abs(index - centre) / std::max(1.0, centre);
        result.push_back(
            {std::max(bar * scale, meterHeight * scale * envelope * between(0.55, liveLevel)), between(0.56, 0.86)});
    }
    return result;
}

double barWidth(double scale) {
    return bar * scale;
}

double width(int count, double scale) {
    // Without the test a count of 0 would give -2 × scale, the spacing of a bar that is not there.
    return count > 0 ? (count * bar + (count - 1) * spacing) * scale : 0;
}

double height(double scale) {
    return meterHeight * scale;
}

}  // namespace nimbrel::PlayingIndicatorLook
