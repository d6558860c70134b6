#pragma once

#include <vector>

#include "app/design/MotionAnimation.h"
#include "app/design/ResolvedMotionBehavior.h"

namespace nimbrel::PlayingIndicatorLook {

// One bar of the playing indicator: its height in points and the opacity of its tint.
struct Bar {
    double height = 0;
    double opacity = 0;
    bool operator==(const Bar&) const = default;
};

// The bars move only for a playing track with full motion.
bool isLive(bool animating, ResolvedMotionBehavior motion);
// How the row switches between live and still bars: an ease-out of 0.3 s at full motion, else at once.
MotionAnimation liveSwitch(ResolvedMotionBehavior motion);
// The bars at `seconds` on any steady clock (only live bars depend on it): the middle bar tallest, each
// between 0.6 and 1.0 of its envelope while live, at 0.55 still. `liveness` runs from still (0) to live
// (1); between, each bar's height and opacity lie that far from the still ones to the live ones. A
// negative count gives no bars.
std::vector<Bar> bars(int count, double scale, double liveness, double seconds);
double barWidth(double scale);
// The meter's size: as wide as its row of bars, 15 × scale high.
double width(int count, double scale);
double height(double scale);

}  // namespace nimbrel::PlayingIndicatorLook
