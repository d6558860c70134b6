#pragma once

#include "app/design/MotionAnimation.h"
#include "app/design/ResolvedMotionBehavior.h"

namespace nimbrel::MotionTokens {

// The island growing into its expanded form.
inline constexpr MotionAnimation expand = MotionAnimation::interpolatingSpring(1, 360, 32);
// The island shrinking back.
inline constexpr MotionAnimation collapse = MotionAnimation::interpolatingSpring(1, 480, 42);
// The peek appearing, and content changes inside the island.
inline constexpr MotionAnimation peek = MotionAnimation::interpolatingSpring(1, 420, 35);
// The pager settling on a page.
inline constexpr MotionAnimation pageSettle = MotionAnimation::interpolatingSpring(1, 340, 30);
// Content appearing in the island surface and on the file shelf.
inline constexpr MotionAnimation materialize = MotionAnimation::easeOut(0.14);
// Hover highlights of buttons, chips and cards.
inline constexpr MotionAnimation controlHover = MotionAnimation::easeOut(0.11);
// Replaces any other animation while motion is reduced.
inline constexpr MotionAnimation reducedFade = MotionAnimation::easeOut(0.12);
// The pressed-state scale of buttons (response 0.25 s, damping fraction 0.65).
const MotionAnimation& press();

// The animation a change uses at a motion level: the named one at full, the fade when reduced, none when off.
constexpr MotionAnimation forBehavior(const MotionAnimation& named, ResolvedMotionBehavior behavior) {
    switch (behavior) {
    case ResolvedMotionBehavior::off:
        return MotionAnimation::none();
    case ResolvedMotionBehavior::reduced:
        return reducedFade;
    case ResolvedMotionBehavior::full:
        return named;
    }
    return MotionAnimation::none();
}

}  // namespace nimbrel::MotionTokens
