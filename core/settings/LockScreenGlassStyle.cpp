/*
 * Maps each glass style to its preset frost and a frost back to the closest style.
 */
#include "core/settings/LockScreenGlassStyle.h"

#include <cmath>

namespace nimbrel {

namespace {

constexpr double clearFrost = 0.0;
constexpr double glassFrost = 0.5;
constexpr double frostedFrost = 0.85;

}  // namespace

double presetFrost(LockScreenGlassStyle style) {
    switch (style) {
    case LockScreenGlassStyle::clear:
        return clearFrost;
    case LockScreenGlassStyle::glass:
        return glassFrost;
    case LockScreenGlassStyle::frosted:
        return frostedFrost;
    }
    // Reached only by a value outside the enumeration.
    return clearFrost;
}

LockScreenGlassStyle nearestGlassStyle(double frost) {
    if (!std::isfinite(frost)) {
        return LockScreenGlassStyle::clear;
    }
    const double toClear = std::abs(clearFrost - frost);
    const double toGlass = std::abs(glassFrost - frost);
    const double toFrosted = std::abs(frostedFrost - frost);
    const double nearestLighter = toGlass < toClear ? toGlass : toClear;
    // A frost of 0.7 is 0.2 from glass and 0.15 from frosted, so frosted wins. The strict
    // comparisons give ties to the lighter style: 0.25 is as far from clear as from glass and
    // gives clear.
    if (nearestLighter > toFrosted) {
        return LockScreenGlassStyle::frosted;
    }
    return toClear > toGlass ? LockScreenGlassStyle::glass : LockScreenGlassStyle::clear;
}

}  // namespace nimbrel
