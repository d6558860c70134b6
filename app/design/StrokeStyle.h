#pragma once

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// A line drawn along an outline: its colour and width in points.
struct StrokeStyle {
    RGBAColor color;
    double width = 0;

    constexpr bool operator==(const StrokeStyle&) const = default;
};

}  // namespace nimbrel
