#pragma once

#include <string>

#include "app/design/MotionAnimation.h"
#include "app/design/ResolvedMotionBehavior.h"
#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// A button's symbol as drawn: its name, colour and opacity. A leaving symbol keeps the face it had.
struct MediaSymbolFace {
    std::string symbol{};
    RGBAColor tint{};
    double opacity = 1;
    bool operator==(const MediaSymbolFace&) const = default;
};

// How one symbol of a swap is drawn in a frame: its scale about its centre and its opacity.
struct MediaSymbolLayer {
    double scale = 1;
    double opacity = 1;
    bool operator==(const MediaSymbolLayer&) const = default;
};

// The symbol leaving and the one arriving at one moment of a swap.
struct MediaSymbolSwapLayers {
    MediaSymbolLayer leaving;
    MediaSymbolLayer arriving;
    bool operator==(const MediaSymbolSwapLayers&) const = default;
};

// How a media button's symbol changes to another (play and pause, the empty and the filled heart). At
// full motion the old symbol shrinks and fades away before the new one grows and fades in (the replace
// effect); reduced motion cross-fades the two; with motion off the new symbol is there at once.
namespace MediaSymbolSwapLook {

// The animation of the swap's progress at a motion level.
MotionAnimation animation(ResolvedMotionBehavior motion);
// The two symbols at `progress` (0 to 1, clamped) of a swap started as a replace (full motion) or as
// a cross-fade.
MediaSymbolSwapLayers layers(double progress, bool replaces);

}  // namespace MediaSymbolSwapLook
}  // namespace nimbrel
