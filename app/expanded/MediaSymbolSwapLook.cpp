#include "app/expanded/MediaSymbolSwapLook.h"

#include <algorithm>

#include "app/design/MotionTokens.h"

namespace nimbrel::MediaSymbolSwapLook {
namespace {

// The replace effect's length, and how small a symbol is when it leaves and when it starts to arrive.
constexpr MotionAnimation replaceEffect = MotionAnimation::easeOut(0.24);
constexpr double smallestScale = 0.6;

double clamped(double value) {
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

MotionAnimation animation(ResolvedMotionBehavior motion) {
    return MotionTokens::forBehavior(replaceEffect, motion);
}

MediaSymbolSwapLayers layers(double progress, bool replaces) {
    const double p = clamped(progress);
    if (!replaces) return {{1, 1 - p}, {1, p}};
    // The old symbol goes in the first half, the new one comes in the second.
    const double out = clamped(2 * p);
    const double in = clamped(2 * p - 1);
    return {{1 - (1 - smallestScale) * out, 1 - out}, {smallestScale + (1 - smallestScale) * in, in}};
}

}  // namespace nimbrel::MediaSymbolSwapLook
