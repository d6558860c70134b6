/*
 * Lays out the island's shapes and its panel window for one display. frames() clamps the size
 * factor, looks for a camera housing and hands over to aroundHousing or belowMenuBar, which fill
 * an IslandLayout in unaligned points. From that layout it derives the expanded island and a panel
 * that holds all three shapes, and only then rounds these rectangles outward to device pixels. The
 * y axis points up, so shapes hang from topY by subtracting their height.
 */
#include "core/display/WindowFrameCalculator.h"

#include <algorithm>
#include <cmath>

#include "core/display/NotchGeometry.h"

namespace nimbrel {

namespace {

// The islands keep at least this much width on a display too narrow for both margins.
constexpr double minimumUsableWidth = 80;
// How far island content stays below the top edge on a display without a camera housing.
constexpr double plainContentTopInset = 4;
// How far the quiet entry zone reaches beyond a camera housing, sideways and vertically.
constexpr double housingEntryOutsetX = 4;
constexpr double housingEntryOutsetY = 2;

// At or below the minimum (and NaN) gives the minimum, above the maximum gives the maximum.
double clampedSizeScale(double scale) {
    if (!(scale > HUDDesignSizes::minSizeScale)) {
        return HUDDesignSizes::minSizeScale;
    }
    return std::min(scale, HUDDesignSizes::maxSizeScale);
}

// The island shapes of one display before pixel alignment, and what they are placed on.
struct IslandLayout {
    // The y from which the islands hang: the display's top edge with a housing, otherwise the
    // bottom of the panel along that edge.
    double topY = 0;
    double anchor = 0;
    double contentTopInset = 0;
    // The factor that scales the expanded island.
    double expandedFactor = 1;
    Rect compact;
    Rect peek;
    Rect quietEntryZone;
    std::optional<Rect> hoverBridge;
};

class Placement {
public:
    // With a margin of 16, a frame 1512 wide leaves 1480; one 100 wide would leave 68 and gets the
    // minimum of 80.
    Placement(const Rect& frame, double margin)
        : frame_(frame), margin_(margin), usableWidth_(std::max(minimumUsableWidth, frame.width - 2 * margin)) {}

    double usableWidth() const { return usableWidth_; }

    // The left edge of a width centred on the anchor, kept within the margins; the left margin wins
    // when the display is too narrow for both.
    double x(double width, double anchor) const {
        return std::max(frame_.minX() + margin_, std::min(anchor - width / 2, frame_.maxX() - margin_ - width));
    }

private:
    Rect frame_;
    double margin_;
    double usableWidth_;
};

// Only the additions grow, never the housing's own size. A housing 200 wide with shoulders of 36
// and growth 1.5 gives a compact width of 200 + 2 * 54 = 308.
IslandLayout aroundHousing(const Rect& housing, const DisplaySnapshot& snapshot, const HUDDesignSizes& spec,
                           const Placement& placement, double growth) {
    IslandLayout layout;
    layout.topY = snapshot.frame.maxY();
    layout.anchor = housing.midX();
    layout.contentTopInset = housing.height;
    layout.expandedFactor = growth;

    const double shoulder = spec.compactShoulderWidth * growth;
    layout.compact = {housing.minX() - shoulder, layout.topY - housing.height - spec.compactLipHeight,
                      housing.width + 2 * shoulder, housing.height + spec.compactLipHeight};
    // Negative insets enlarge the rectangle, so the zone also reaches 2 points above the display's
    // top edge.
    layout.quietEntryZone = housing.insetBy(-housingEntryOutsetX, -housingEntryOutsetY);

    const double peekWidth =
        std::min(placement.usableWidth(), housing.width + 2 * spec.notchedTransientShoulderWidth * growth);
    layout.peek = {placement.x(peekWidth, layout.anchor), layout.topY - layout.compact.height, peekWidth,
                   layout.compact.height};
    return layout;
}

IslandLayout belowMenuBar(const DisplaySnapshot& snapshot, const HUDDesignSizes& spec, const Placement& placement,
                          double scale, double growth) {
    const Rect& frame = snapshot.frame;
    IslandLayout layout;
    layout.topY = snapshot.unobstructedTopY();
    layout.anchor = frame.midX();
    layout.contentTopInset = plainContentTopInset;
    layout.expandedFactor = scale;

    // The width follows the scale in both directions, but the height never drops below the design
    // size: 210 x 26 becomes 168 x 26 at 0.8 and 336 x 41.6 at 1.6.
    const double compactWidth = scale * spec.noNotchCompactSize.width;
    const double compactHeight = growth * spec.noNotchCompactSize.height;
    layout.compact = {layout.anchor - compactWidth / 2, layout.topY - compactHeight, compactWidth, compactHeight};

    const double entryWidth = compactWidth * WindowFrameCalculator::quietEntryWidthFraction;
    layout.quietEntryZone = {layout.anchor - entryWidth / 2, frame.maxY() - WindowFrameCalculator::quietEntryHeight,
                             entryWidth, WindowFrameCalculator::quietEntryHeight};

    // The capsule hangs below the panel along the top edge, so this gap is that panel's height;
    // where there is none, no bridge is needed.
    const double gap = frame.maxY() - layout.compact.maxY();
    if (gap > 0) {
        layout.hoverBridge = Rect{layout.compact.minX(), layout.compact.maxY(), layout.compact.width, gap};
    }

    const double peekHeight = std::max(spec.noNotchPeekSize.height, scale * spec.noNotchPeekSize.height);
    const double peekWidth = std::min(placement.usableWidth(), scale * spec.noNotchPeekSize.width);
    layout.peek = {placement.x(peekWidth, layout.anchor), layout.topY - peekHeight, peekWidth, peekHeight};
    return layout;
}

}  // namespace

HUDFrames WindowFrameCalculator::frames(const DisplaySnapshot& snapshot, const HUDDesignSizes& spec) {
    const double scale = clampedSizeScale(spec.sizeScale);
    // Keeps dimensions that must not shrink at their design size when the scale is below 1.
    const double growth = std::max(1.0, scale);
    const TopObstruction obstruction = NotchGeometry::obstruction(snapshot);
    const Placement placement(snapshot.frame, spec.horizontalMargin);

    const IslandLayout layout = obstruction.cameraHousing()
                                    ? aroundHousing(*obstruction.cameraHousing(), snapshot, spec, placement, growth)
                                    : belowMenuBar(snapshot, spec, placement, scale, growth);

    // Opening must not make the island narrower than its peek: with a peek of 372 and a scaled
    // content width of 360 the result is 372, unless the usable width is smaller.
    const double expandedWidth = std::min(
        placement.usableWidth(), std::max(layout.expandedFactor * spec.expandedContentSize.width, layout.peek.width));
    const double expandedHeight = layout.expandedFactor * spec.expandedContentSize.height;
    const Rect expanded{placement.x(expandedWidth, layout.anchor), layout.topY - expandedHeight, expandedWidth,
                        expandedHeight};

    // At scale 1 a reserve of 420 and a housing 32 high give 452 points below topY. The panel goes
    // deeper only when an island shape does.
    const double reserve = spec.expandedReserveHeight * scale + layout.contentTopInset;
    const Rect islands = layout.compact.unionWith(layout.peek).unionWith(expanded);
    const double bottom = std::min(layout.topY - reserve, islands.minY());
    // The height adds the shadow margin once, for the bottom, which leaves the panel's top exactly
    // at topY.
    const Rect panel{islands.minX() - shadowMargin, bottom - shadowMargin, islands.width + 2 * shadowMargin,
                     layout.topY - bottom + shadowMargin};

    const double pixelScale = std::max(1.0, snapshot.backingScaleFactor);
    // The values follow the field order of HUDFrames. The entry zone and the hover bridge stay
    // unaligned.
    return {
        backingAligned(panel, pixelScale),
        backingAligned(layout.compact, pixelScale),
        backingAligned(layout.peek, pixelScale),
        backingAligned(expanded, pixelScale),
        obstruction,
        layout.anchor,
        layout.contentTopInset,
        layout.quietEntryZone,
        layout.hoverBridge,
    };
}

Rect WindowFrameCalculator::backingAligned(const Rect& rect, double scale) {
    if (!(scale > 0)) {
        return rect.integral();
    }
    // Edges are rounded rather than the size, so the result covers the input: at scale 2, edges
    // 10.3 and 20.3 become 10 and 20.5.
    return Rect::fromEdges(std::floor(rect.minX() * scale) / scale, std::floor(rect.minY() * scale) / scale,
                           std::ceil(rect.maxX() * scale) / scale, std::ceil(rect.maxY() * scale) / scale);
}

Rect WindowFrameCalculator::topLeftLocalRect(const Rect& rect, const Rect& panel) {
    // The top is the largest y on screen, so the distance is measured down from the panel's maxY:
    // a panel top of 982 and a rectangle top of 950 give y 32.
    return {rect.minX() - panel.minX(), panel.maxY() - rect.maxY(), rect.width, rect.height};
}

}  // namespace nimbrel
