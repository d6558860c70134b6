#pragma once

#include <QPainterPath>
#include <QRectF>

namespace nimbrel {

// The island's one outline in every state. All three radii animate together; the form switches in
// the frame where the top radius crosses 0.5 points (see IslandOutline).
struct IslandShape {
    double bottomRadius = 0;
    double topFillet = 0;
    double topRadius = 0;

    // The outline for `rect`, to be filled with the non-zero (winding) rule: in the flat form the fillet
    // strip is a second subpath wound the same way as the body, so their overlap stays filled. Only
    // arithmetic and the path's own storage: this runs on every animation frame.
    QPainterPath path(const QRectF& rect) const;
};

}  // namespace nimbrel
