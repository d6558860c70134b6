/*
 * Holds the bar's measures and input arithmetic as functions without state; every fraction they
 * return has passed through HUDBarLook::level().
 */
#include "app/expanded/ScrubBarLook.h"

#include <algorithm>

#include "app/design/ContentScale.h"
#include "app/design/MotionTokens.h"
#include "app/expanded/HUDBarLook.h"

namespace nimbrel::ScrubBarLook {
namespace {

constexpr double barHeight = 14;
constexpr double restingTrack = 6;
constexpr double raisedTrack = 8;
constexpr double arrowStep = 0.05;

}  // namespace

double height(double sizeScale) {
    return barHeight * mediaScale(sizeScale);
}

double trackHeight(double sizeScale, bool raised) {
    return (raised ? raisedTrack : restingTrack) * mediaScale(sizeScale);
}

MotionAnimation trackAnimation(ResolvedMotionBehavior motion) {
    return motion == ResolvedMotionBehavior::full ? MotionTokens::press() : MotionAnimation::none();
}

double shownFraction(double fraction, const double* dragFraction) {
    return HUDBarLook::level(dragFraction != nullptr ? *dragFraction : fraction);
}

double fractionAt(double x, double width) {
    // The floor of 1 avoids dividing by zero in a bar without width. At x = 30 of 120 this gives
    // 0.25.
    return HUDBarLook::level(x / std::max(width, 1.0));
}

double stepped(double current, bool forward) {
    // Bounding the start as well as the result makes a step back from 1.2 give 0.95, not 1.
    return HUDBarLook::level(HUDBarLook::level(current) + (forward ? arrowStep : -arrowStep));
}

}  // namespace nimbrel::ScrubBarLook
