#pragma once

#include <QRectF>

class QPainter;

namespace nimbrel {

// The soft shadow the open island casts around and below itself: black at 0.72, blurred over 23 pt,
// 10 pt down. It is blurred once per device pixel ratio into a small tile whose corners and edges are
// stretched around the island, so a frame of an opening island costs a few image draws.
namespace IslandAmbientShadow {

inline constexpr double opacity = 0.72;
inline constexpr double radius = 23;
inline constexpr double offsetY = 10;

// How far the shadow reaches beyond the island's outline, before its offset.
double reach();
// Paints the shadow of the island at `strength` (0 none, 1 the whole shadow), behind the island.
void paint(QPainter& painter, const QRectF& island, double strength);

}  // namespace IslandAmbientShadow
}  // namespace nimbrel
