#pragma once

#include "app/design/StrokeStyle.h"

class QPainter;
class QRectF;

namespace nimbrel {

// The island's standard painted body: its outline filled in the island colour, with a rim stroked
// along the outline that fades in from clear at the top to the rim colour at the bottom.
namespace IslandBackground {

// The size of the flat form's fillets for a bottom corner radius: 0.47 × radius, kept in 3...17.
double fillet(double cornerRadius);
// The rim: 1 pt of the contrast stroke when contrast is wanted, else the 0.5 pt hairline.
StrokeStyle rim(bool contrastWanted);
// Paints the body into `rect`. Contrast is wanted when the system's Increase Contrast or the user's
// contrast outline is on.
void paint(QPainter& painter, const QRectF& rect, double cornerRadius, double topRadius, bool contrastWanted);

}  // namespace IslandBackground
}  // namespace nimbrel
