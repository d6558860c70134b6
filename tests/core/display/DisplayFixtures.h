#pragma once

#include "core/display/DisplaySnapshot.h"
#include "core/display/HUDDesignSizes.h"

namespace nimbrel::testing_support {

// A 1512 × 982 built-in display with a 186 pt camera housing, 32 pt deep, at backing scale 2.
inline DisplaySnapshot notchedDisplay() {
    DisplaySnapshot display;
    display.frame = {0, 0, 1512, 982};
    display.visibleFrame = {0, 0, 1512, 950};
    display.safeAreaTopInset = 32;
    display.auxiliaryTopLeft = Rect{0, 950, 663, 32};
    display.auxiliaryTopRight = Rect{849, 950, 663, 32};
    display.backingScaleFactor = 2;
    display.isBuiltIn = true;
    display.isPrimary = true;
    return display;
}

// A 1920 × 1080 display without a housing, with a 25 pt panel along the top, at backing scale 1.
inline DisplaySnapshot plainDisplay() {
    DisplaySnapshot display;
    display.frame = {0, 0, 1920, 1080};
    display.visibleFrame = {0, 0, 1920, 1055};
    display.backingScaleFactor = 1;
    return display;
}

}  // namespace nimbrel::testing_support
