#pragma once

#include <span>

namespace nimbrel::PagerMath {

// Every number of the expanded island's horizontal pager. Positions are in pages (1.25 shows the second
// page moved a quarter of a width towards the third); velocities are in pages per unit of the caller's
// time, positive towards later pages. Plain functions of their arguments, callable from any thread.

// Which way a drag or a trackpad swipe goes, once it has moved far enough to tell.
enum class AxisDecision { undecided, horizontal, vertical };

// The height between two pages: the neighbours' heights mixed by the fraction, the position clamped to
// the pages that exist; 0 without pages.
double interpolatedHeight(double position, std::span<const double> heights);

// The position shown for the finger's raw position: with elasticity a rubber band that never passes
// 0.3 page beyond either end; without it the position is clamped. Fewer than two pages give 0.
double interactivePosition(double rawPosition, int pageCount, bool allowsElasticity);

// The page a release settles on: a flick of at least 0.55 pages per unit moves to the next whole page in
// its direction, a slower release rounds the position carried a little by its velocity.
int snapTarget(double position, double velocity, int pageCount);

// Undecided under 5 points of movement; horizontal when the horizontal part is at least 1.2 times the
// vertical, vertical when the reverse holds; a diagonal between the two is vertical from 10 points on.
AxisDecision axisDecision(double deltaX, double deltaY);

// Smooths a velocity: the sample is blended into the history while the direction holds, replaces it when
// the direction reverses, and a zero sample decays the history.
double filteredVelocity(double previous, double sample);

// A position rounded to a whole page, halves away from zero (1.5 gives 2, -0.5 gives -1); a position
// that is not a finite number gives 0.
int roundedIndex(double position);

}  // namespace nimbrel::PagerMath
