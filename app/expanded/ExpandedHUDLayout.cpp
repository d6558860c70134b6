/*
 * Computes the expanded island's sizes, paddings and points from the panel's frames and the size
 * scale, keeping no state. Frames arrive in global coordinates with y up; results that are
 * positions have their origin at the panel's top left with y down.
 */
#include "app/expanded/ExpandedHUDLayout.h"

#include <algorithm>

#include "app/design/ContentScale.h"
#include "app/expanded/UtilityPageLayout.h"
#include "core/display/WindowFrameCalculator.h"

namespace nimbrel::ExpandedHUDLayout {

Rect expandedLocalFrame(const HUDFrames& frames) {
    return WindowFrameCalculator::topLeftLocalRect(frames.expanded, frames.panel);
}

double pageWidth(const HUDFrames& frames) {
    return expandedLocalFrame(frames).width;
}

double topBase(const HUDFrames& frames) {
    return frames.obstruction.cameraHousing() ? frames.contentTopInset : 16;
}

double minimumHeight(HUDPage page, const HUDFrames& frames, double sizeScale) {
    if (page == HUDPage::now) return expandedLocalFrame(frames).height;
    // Only the 84 scales: at a content scale of 1.25 and an inset of 32 this gives 105 + 32 = 137.
    return 84 * contentScale(sizeScale) + frames.contentTopInset;
}

double maximumHeight(const HUDFrames& frames) {
    const Rect expanded = expandedLocalFrame(frames);
    // The maximum keeps the limit from falling below the Now page's least height in a tight panel.
    return std::max(expanded.height, frames.panel.height - WindowFrameCalculator::shadowMargin - expanded.y);
}

Point panelLocalPoint(Point global, const HUDFrames& frames) {
    // For a panel spanning x 100 to 700 and y 300 to 900, the global point (150, 880) becomes (50,
    // 20).
    return {global.x - frames.panel.minX(), frames.panel.maxY() - global.y};
}

PagePadding utilityPadding(const HUDFrames& frames, double sizeScale, double pageWidth) {
    return {.top = 6 * contentScale(sizeScale) + topBase(frames),
            .horizontal = UtilityPageLayout::contentRect(pageWidth, sizeScale).x,
            .bottom = bottomPadding};
}

PagePadding nowMediaPadding(const HUDFrames& frames, double sizeScale, bool showsDuoCard) {
    const double m = mediaScale(sizeScale);
    return {.top = showsDuoCard ? topBase(frames) : 16 * m, .horizontal = 25 * m, .bottom = bottomPadding};
}

double nowStackSpacing(double sizeScale) {
    return 10 * contentScale(sizeScale);
}

}  // namespace nimbrel::ExpandedHUDLayout
