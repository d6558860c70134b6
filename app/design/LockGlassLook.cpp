/*
 * Chooses how the lock card's material is drawn and how strong its fill or wash is. The checks in
 * mode run in order of precedence, so reduced transparency beats native glass.
 */
#include "app/design/LockGlassLook.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace nimbrel::LockGlassLook {
namespace {

// The style's value indexes three-entry tables, so its enumerators must run from 0 to 2 in the
// tables' order.
std::size_t index(LockScreenGlassStyle style) {
    return static_cast<std::size_t>(style);
}

}  // namespace

LockGlassRenderingMode mode(const LockGlassInputs& in) {
    if (in.reduceTransparency) return LockGlassRenderingMode::opaque;
    if (in.nativeGlassSystem) return LockGlassRenderingMode::nativeGlass;
    if (in.compatibilityRequested && in.hasBackdrop && !*in.hasBackdrop) {
        return LockGlassRenderingMode::translucent;
    }
    return LockGlassRenderingMode::legacy;
}

double translucentFillOpacity(LockScreenGlassStyle style) {
    constexpr std::array<double, 3> opacities{0.40, 0.55, 0.72};
    return opacities[index(style)];
}

// Opacity 0.85 gives t = 0.75 and base 0.31; the first style makes it 0.25. At 0.4 that style
// would give -0.02, which the clamp lifts to 0.
double legacyWashOpacity(double materialOpacity, LockScreenGlassStyle style) {
    constexpr std::array<double, 3> offsets{-0.06, 0.0, 0.10};
    const double t = (materialOpacity - 0.4) / 0.6;
    const double base = t > 0 ? 0.04 + 0.36 * std::min(t, 1.0) : 0.04;
    return std::clamp(base + offsets[index(style)], 0.0, 0.55);
}

}  // namespace nimbrel::LockGlassLook
