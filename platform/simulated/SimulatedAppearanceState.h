#pragma once

#include <cstdint>

namespace nimbrel {

// A colour as the simulated system keeps it: opaque sRGB, one byte per component.
struct SimulatedColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const SimulatedColor&) const = default;
};

// How the person at the computer has set up the system's look: the accessibility display options and
// the accent colour that controls are tinted with.
struct SimulatedAppearanceState {
    bool increaseContrast = false;
    bool reduceTransparency = false;
    bool reduceMotion = false;
    bool differentiateWithoutColor = false;
    // The system's default blue until the person picks another.
    SimulatedColor accentColor{10, 132, 255};

    bool operator==(const SimulatedAppearanceState&) const = default;
};

}  // namespace nimbrel
