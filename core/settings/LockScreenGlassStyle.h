#pragma once

#include <array>
#include <string_view>

#include "core/settings/CaseNames.h"

namespace nimbrel {

// Material style of the lock-screen card; each style has a preset frost.
enum class LockScreenGlassStyle { clear, glass, frosted };

template <>
struct CaseNames<LockScreenGlassStyle> {
    static constexpr std::array<std::string_view, 3> names{"clear", "glass", "frosted"};
};

// 0.0 for clear, 0.5 for glass, 0.85 for frosted.
double presetFrost(LockScreenGlassStyle style);

// The style whose preset frost lies nearest to `frost`; ties go to the lighter style, and a frost that
// is not finite gives clear.
LockScreenGlassStyle nearestGlassStyle(double frost);

}  // namespace nimbrel
