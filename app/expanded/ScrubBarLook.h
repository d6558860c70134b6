#pragma once

#include "app/design/MotionAnimation.h"
#include "app/design/ResolvedMotionBehavior.h"

namespace nimbrel::ScrubBarLook {

// What the seek bar of the media card draws and what its input means, in points at the media scale
// m (the size scale kept in 1.0...1.6).

// The bar's height: the whole area that takes the pointer.
double height(double sizeScale);
// The height of the track and its fill: taller while hovered or dragged.
double trackHeight(double sizeScale, bool raised);
// How the track moves to a new height: the press spring at full motion; reduced and off motion jump.
MotionAnimation trackAnimation(ResolvedMotionBehavior motion);
// The fraction drawn: the drag's while one is under way, else the owner's, kept in 0...1.
double shownFraction(double fraction, const double* dragFraction);
// The fraction under a pointer at `x` in a bar `width` wide (a width under 1 counts as 1), in 0...1.
double fractionAt(double x, double width);
// The fraction one arrow press (or accessibility adjust) commits from `current`: a step of 0.05 of the
// whole length, kept in 0...1.
double stepped(double current, bool forward);

}  // namespace nimbrel::ScrubBarLook
