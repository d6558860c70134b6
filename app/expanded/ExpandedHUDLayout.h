#pragma once

#include "app/design/HUDPage.h"
#include "core/display/HUDFrames.h"
#include "core/display/Rect.h"

namespace nimbrel {

// The space around the content of a page, in points.
struct PagePadding {
    double top = 0;
    double horizontal = 0;
    double bottom = 0;

    bool operator==(const PagePadding&) const = default;
};

// The expanded island's geometry from its panel's frames and the size scale: the pager's page width and
// least heights, the paddings of its pages, and the panel-local points its scroll tests use.
namespace ExpandedHUDLayout {

// Below every page, for the page dots.
inline constexpr double bottomPadding = 30;

// The expanded frame in the panel's own coordinates (origin top-left, y down).
Rect expandedLocalFrame(const HUDFrames& frames);
// The width of one page: the expanded frame's.
double pageWidth(const HUDFrames& frames);
// How far content stays below the top: 16 on a display without a camera housing, else the frames'
// content top inset.
double topBase(const HUDFrames& frames);
// The least height of a page: Now takes the expanded frame's height, every other page 84 × c plus the
// content top inset.
double minimumHeight(HUDPage page, const HUDFrames& frames, double sizeScale);
// The most height of the open island, the room its panel gives: from the expanded frame's top down to the
// panel's bottom less the room its shadow takes there, and never less than the expanded frame. A page
// taller than this scrolls inside the island.
double maximumHeight(const HUDFrames& frames);
// A global point (y up) in the panel's own coordinates (origin top-left, y down), where the inner
// horizontal scrollers publish their frames.
Point panelLocalPoint(Point global, const HUDFrames& frames);

// A utility page: its content inset across the page (UtilityPageLayout), 6 × c below the top base.
PagePadding utilityPadding(const HUDFrames& frames, double sizeScale, double pageWidth);
// The Now page while it shows media: 25 × m at the sides, the top base above a duo card, else 16 × m.
PagePadding nowMediaPadding(const HUDFrames& frames, double sizeScale, bool showsDuoCard);
// Between the children of the Now page's stack.
double nowStackSpacing(double sizeScale);

}  // namespace ExpandedHUDLayout
}  // namespace nimbrel
