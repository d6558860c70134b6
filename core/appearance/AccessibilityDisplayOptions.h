#pragma once

namespace nimbrel {

// The system's accessibility display options.
struct AccessibilityDisplayOptions {
    bool reduceMotion = false;
    bool reduceTransparency = false;
    bool increaseContrast = false;
    bool differentiateWithoutColor = false;

    bool operator==(const AccessibilityDisplayOptions&) const = default;
};

}  // namespace nimbrel
