#pragma once

#include <optional>
#include <string>

#include "core/display/Rect.h"

namespace nimbrel {

// One display at one moment, as the overlay describes each connected screen.
struct DisplaySnapshot {
    Rect frame;
    // The frame without the desktop's panels (the work area).
    Rect visibleFrame;
    // Greater than 0 on displays with a camera housing.
    double safeAreaTopInset = 0;
    // The usable areas left and right of the camera housing.
    std::optional<Rect> auxiliaryTopLeft;
    std::optional<Rect> auxiliaryTopRight;
    // Device pixels per point.
    double backingScaleFactor = 1;
    bool isBuiltIn = false;
    // The first screen of the system's list.
    bool isPrimary = false;
    std::optional<std::string> displayUUID;

    // The UUID when there is one, else "frame:" and the frame's minimum x, minimum y, width and
    // height, each truncated toward zero: "frame:0,0,1512,982".
    std::string identityKey() const;
    // How far the visible frame stops below the top of the frame (a panel along the top edge); 0 when
    // no panel holds that edge.
    double menuBarHeight() const;
    // The bottom of that panel.
    double unobstructedTopY() const { return frame.maxY() - menuBarHeight(); }

    bool operator==(const DisplaySnapshot&) const = default;
};

}  // namespace nimbrel
