#pragma once

#include "core/display/DisplaySnapshot.h"
#include "core/display/HUDDesignSizes.h"
#include "core/display/HUDFrames.h"
#include "core/display/Rect.h"

namespace nimbrel {

// Turns a display's geometry and the island's design sizes into its window frames.
class WindowFrameCalculator {
public:
    // Room for the island's shadow left of, right of and below the island shapes.
    static constexpr double shadowMargin = 48;
    // The quiet entry zone on a display without a camera housing: its height, and its width as a
    // fraction of the compact capsule's.
    static constexpr double quietEntryHeight = 4;
    static constexpr double quietEntryWidthFraction = 0.5;

    static HUDFrames frames(const DisplaySnapshot& snapshot, const HUDDesignSizes& spec);
    // The rectangle grown outward to whole device pixels; to whole points when the scale is not positive.
    static Rect backingAligned(const Rect& rect, double scale);
    // The rectangle in the panel's own coordinates: origin at the panel's top-left corner, y down.
    static Rect topLeftLocalRect(const Rect& rect, const Rect& panel);
};

}  // namespace nimbrel
