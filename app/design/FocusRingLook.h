#pragma once

#include "app/design/DesignTokens.h"
#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// Where the keyboard focus ring of a control stands and how it is drawn (DesignTokens::focusRing),
// decided apart from the view that draws it. Lengths are in the control's coordinates.
namespace FocusRingLook {

struct Ring {
    // The rectangle the ring's line runs along (its middle), and that line's corners and width.
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double cornerRadius = 0;
    double lineWidth = 0;
    RGBAColor color;

    bool operator==(const Ring&) const = default;
};

// The style of the ring: the wider, opaque one where contrast is wanted.
const DesignTokens::FocusRingStyle& style(bool contrastWanted);
// The ring around a control at (left, top), `width` × `height`, whose outline has corners of
// `cornerRadius`: its line's middle stands the gap and half the line outside the edge, with corners
// rounder by as much (at most half its shorter side), in the accent colour at the style's opacity.
Ring around(double left, double top, double width, double height, double cornerRadius, const RGBAColor& accent,
            bool contrastWanted);
// How far the ring reaches outside the control's edge.
double reach(bool contrastWanted);
// The corner radius taken for a control that does not tell its own.
double controlCornerRadius(double width, double height);

}  // namespace FocusRingLook
}  // namespace nimbrel
