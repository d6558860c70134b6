#include "app/settings/WelcomeWindowLayoutPolicy.h"

#include <algorithm>
#include <cmath>

#include "core/display/HUDDesignSizes.h"
#include "core/display/WindowFrameCalculator.h"

namespace nimbrel::WelcomeWindowLayoutPolicy {

namespace {

constexpr double idealWidth = 560;
constexpr double idealHeight = 620;
constexpr double screenMargin = 32;
constexpr double leastSide = 380;

bool usable(double side) {
    return std::isfinite(side) && side > 0;
}

// The visible frame below the island's shapes at rest and peeking, at the largest size factor.
Rect roomBelowTheIsland(const DisplaySnapshot& display) {
    const HUDFrames island =
        WindowFrameCalculator::frames(display, HUDDesignSizes::island(HUDDesignSizes::maxSizeScale));
    const Rect& visible = display.visibleFrame;
    const double top = std::min(visible.maxY(), island.compact.unionWith(island.peek).minY());
    return Rect::fromEdges(visible.minX(), visible.minY(), visible.maxX(), std::max(top, visible.minY()));
}

}  // namespace

Size contentSize(std::optional<Size> roomSize) {
    if (!roomSize || !usable(roomSize->width) || !usable(roomSize->height)) {
        return {idealWidth, idealHeight};
    }
    return {std::min(std::max(roomSize->width - screenMargin, 1.0), idealWidth),
            std::min(std::max(roomSize->height - screenMargin, 1.0), idealHeight)};
}

Size minimumContentSize(Size contentSize) {
    return {std::min(contentSize.width, leastSide), std::min(contentSize.height, leastSide)};
}

Rect frame(const DisplaySnapshot& display) {
    const Rect belowTheIsland = roomBelowTheIsland(display);
    const Rect room = belowTheIsland.isEmpty() ? display.visibleFrame : belowTheIsland;
    const Size content = contentSize(Size{room.width, room.height});
    const Size size{std::max(std::floor(content.width), 1.0), std::max(std::floor(content.height), 1.0)};
    return {std::floor(room.midX() - size.width / 2), std::floor(room.midY() - size.height / 2), size.width,
            size.height};
}

}  // namespace nimbrel::WelcomeWindowLayoutPolicy
