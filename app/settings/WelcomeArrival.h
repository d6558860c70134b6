#pragma once

#include "app/design/ResolvedMotionBehavior.h"

namespace nimbrel {

// How the parts of the welcome window arrive: each comes from transparent, a little lower and smaller,
// to its place along a spring (response 0.58 s, damping fraction 0.84) after its own delay. Only at full
// motion; otherwise every part is in place from the start.
namespace WelcomeArrival {

enum class Part { icon, title, tagline, firstHint, secondHint, thirdHint, privacy, button };

struct Pose {
    double opacity = 1;
    double offsetY = 0;  // downwards, in points
    double scale = 1;
    bool operator==(const Pose&) const = default;
};

// Where the part is `seconds` after the view came on screen.
Pose pose(Part part, double seconds, ResolvedMotionBehavior motion);
// The island overture's width: 74 growing to 178 (spring 0.62 s, 0.74, after 0.06 s).
double overtureWidth(double seconds, ResolvedMotionBehavior motion);
// The opacity of the row on the overture: an ease-out of 0.4 s after 0.42 s.
double overtureRowOpacity(double seconds, ResolvedMotionBehavior motion);
// By then every part is at rest.
inline constexpr double settledAfter = 3.0;

}  // namespace WelcomeArrival

}  // namespace nimbrel
