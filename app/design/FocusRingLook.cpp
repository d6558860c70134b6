/*
 * Works out the focus ring's geometry and colour from a control's rectangle, without touching any
 * widget. The chosen style feeds both the ring and its reach, so the two agree.
 */
#include "app/design/FocusRingLook.h"

#include <algorithm>

namespace nimbrel::FocusRingLook {

const DesignTokens::FocusRingStyle& style(bool contrastWanted) {
    return contrastWanted ? DesignTokens::contrastFocusRing : DesignTokens::focusRing;
}

Ring around(double left, double top, double width, double height, double cornerRadius, const RGBAColor& accent,
            bool contrastWanted) {
    const DesignTokens::FocusRingStyle& shown = style(contrastWanted);
    // The normal style gives 2 + 2 / 2 = 3, so its line covers 2 to 4 outside the edge; the
    // contrast style gives 3.5 and covers 2 to 5.
    const double outset = shown.gap + shown.width / 2;
    const double ringWidth = std::max(width, 0.0) + 2 * outset;
    const double ringHeight = std::max(height, 0.0) + 2 * outset;
    return {.left = left - outset,
            .top = top - outset,
            .width = ringWidth,
            .height = ringHeight,
            .cornerRadius = std::min(std::max(cornerRadius, 0.0) + outset, std::min(ringWidth, ringHeight) / 2),
            .lineWidth = shown.width,
            .color = accent.withOpacity(shown.opacity)};
}

double reach(bool contrastWanted) {
    const DesignTokens::FocusRingStyle& shown = style(contrastWanted);
    return shown.gap + shown.width;
}

double controlCornerRadius(double width, double height) {
    // A 30 × 10 control gets 5, not 8; a negative size gives 0.
    return std::max(0.0, std::min({DesignTokens::focusRingControlCornerRadius, width / 2, height / 2}));
}

}  // namespace nimbrel::FocusRingLook
