#pragma once

#include <QIcon>

namespace nimbrel {

// The tray item's picture, 18 × 18 points: two short arcs of the upper half of one circle, symmetric
// about the vertical axis with a gap at the top. Trays do not tint pictures, so the arcs are white
// with a dark rim a point wide, to read on dark and light panels alike. Drawn at 1× and 2×.
QIcon statusItemIcon();

}  // namespace nimbrel
