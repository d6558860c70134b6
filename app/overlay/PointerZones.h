#pragma once

#include <algorithm>
#include <vector>

#include "core/display/Rect.h"

namespace nimbrel {

// Where hovering the island starts and where it lasts, in global screen coordinates (points, y up).
struct PointerZones {
    std::vector<Rect> enter;
    std::vector<Rect> stay;

    bool enters(Point point) const { return anyContains(enter, point); }
    bool stays(Point point) const { return anyContains(stay, point); }

    bool operator==(const PointerZones&) const = default;

private:
    static bool anyContains(const std::vector<Rect>& rects, Point point) {
        return std::ranges::any_of(rects, [&](const Rect& rect) { return rect.contains(point); });
    }
};

}  // namespace nimbrel
