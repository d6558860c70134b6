#pragma once

namespace nimbrel::HUDBarLook {

// The level a bar shows: its value kept in 0...1, with NaN as 0.
double level(double value);
// The width of the fill in a bar `width` wide and `height` high: the level's share of the width, never
// narrower than the bar is high (so an empty bar still shows a round dot) and never wider than the bar.
// Negative or NaN lengths count as 0.
double fillWidth(double value, double width, double height);

}  // namespace nimbrel::HUDBarLook
