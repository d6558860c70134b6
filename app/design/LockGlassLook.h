#pragma once

#include <optional>

#include "core/settings/LockScreenGlassStyle.h"

namespace nimbrel {

// How the lock-screen card's material is drawn.
enum class LockGlassRenderingMode { opaque, translucent, nativeGlass, legacy };

// The inputs of the lock card's material.
struct LockGlassInputs {
    bool compatibilityRequested = false;
    // Whether the window server can show anything behind the card; absent without a backdrop model.
    std::optional<bool> hasCompositorBackdrop;
    bool reduceTransparency = false;
    bool nativeGlassSystem = false;
    double materialOpacity = 0.85;
    LockScreenGlassStyle style = LockScreenGlassStyle::clear;
};

namespace LockGlassLook {

// Reduce Transparency makes the card opaque; a native-glass system uses its glass; otherwise the blur,
// except for a card in the compatibility mode a settings file can ask for (stored as
// "lockScreenUsesPrivateSpace") with nothing behind it, which gets a translucent fill.
LockGlassRenderingMode mode(const LockGlassInputs& inputs);
// The translucent fill's opacity by style: 0.40, 0.55, 0.72.
double translucentFillOpacity(LockScreenGlassStyle style);
// The dark wash over the blur: 0.04 up to material opacity 0.4, rising to 0.40 at 1.0, shifted by the
// style (−0.06, 0, +0.10) and kept in 0...0.55.
double legacyWashOpacity(double materialOpacity, LockScreenGlassStyle style);

}  // namespace LockGlassLook
}  // namespace nimbrel
