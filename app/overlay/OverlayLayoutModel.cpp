/*
 * Stores the lengths measured while the island draws and turns them, with the frames, into the
 * rectangles of the expanded island and the peek. Measured lengths are cleaned when stored and
 * again in the static functions, which also take plain values from callers. Y grows upwards in
 * these rectangles: maxY is the top edge, and growing downwards lowers minY.
 */
#include "app/overlay/OverlayLayoutModel.h"

#include <algorithm>

#include "app/overlay/IslandGeometry.h"

namespace nimbrel {

using IslandGeometry::nonNegativeLength;

OverlayLayoutModel::OverlayLayoutModel(const HUDFrames& frames)
    : frames_(frames), renderedExpandedHeight_(nonNegativeLength(frames.expanded.height)) {}

void OverlayLayoutModel::setRenderedExpandedHeight(double height) {
    renderedExpandedHeight_.set(nonNegativeLength(height));
}

void OverlayLayoutModel::setExpandedContentHeight(double height) {
    expandedContentHeight_.set(nonNegativeLength(height));
}

void OverlayLayoutModel::setPeekLipHeight(double height) {
    peekLipHeight_.set(nonNegativeLength(height));
}

void OverlayLayoutModel::setPeekWidthOverride(std::optional<double> width) {
    // No override is different from an override of 0: the first uses the peek frame's width, the
    // second gives a peek of width 0.
    if (width) {
        width = nonNegativeLength(*width);
    }
    peekWidthOverride_.set(width);
}

Rect OverlayLayoutModel::renderedExpandedGlobal(const HUDFrames& frames, double renderedHeight) {
    const Rect& expanded = frames.expanded;
    const double lowest = std::max(1.0, nonNegativeLength(frames.contentTopInset));
    // A page may be taller than the expanded frame's resting height: the island as drawn reaches as far
    // down as the panel lets it, and presses and hover there are on the island.
    const double highest = nonNegativeLength(expanded.maxY() - frames.panel.minY());
    // The upper limit is applied last, so it wins when the two conflict. With an inset of 32 and
    // 300 of room, a height of 10 becomes 32 and one of 500 becomes 300.
    const double height = std::min(std::max(nonNegativeLength(renderedHeight), lowest), highest);
    return {expanded.minX(), expanded.maxY() - height, expanded.width, height};
}

Rect OverlayLayoutModel::peekGlobalRect(const HUDFrames& frames, double lipHeight,
                                        std::optional<double> widthOverride) {
    const Rect& peek = frames.peek;
    const double lip = nonNegativeLength(lipHeight);
    const double width = widthOverride ? nonNegativeLength(*widthOverride) : peek.width;
    // For a frame 200 wide at x 100, an override of 120 gives x 200 - 60 = 140. A lip lowers the
    // bottom edge and leaves the top edge where it was.
    return {peek.midX() - width / 2, peek.minY() - lip, width, peek.height + lip};
}

}  // namespace nimbrel
