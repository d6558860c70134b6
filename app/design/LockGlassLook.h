#pragma once

#include <optional>

#include "core/settings/LockScreenGlassStyle.h"

namespace nimbrel {

// How the lock-screen card's material is drawn.
enum class LockGlassRenderingMode { opaque, translucent, nativeGlass, legacy };

// The inputs of the lock card's material.
struct LockGlassInputs {
    bool compatibilityRequested = false;
    // Whether anything shows behind the card (the desktop's wallpaper, drawn beneath it); absent without
    // a backdrop model.
    std::optional<bool> hasBackdrop;
    bool reduceTransparency = false;
    bool nativeGlassSystem = false;
    double materialOpacity = 0.85;
    LockScreenGlassStyle style = LockScreenGlassStyle::clear;
};

namespace LockGlassLook {

// Reduce Transparency makes the card opaque; a native-glass system uses its glass; otherwise the washed
// glass (legacy), except for a card in the compatibility mode a settings file can ask for (stored as
// "lockScreenUsesPrivateSpace") with nothing behind it, which gets the translucent fill alone.
LockGlassRenderingMode mode(const LockGlassInputs& inputs);
// The translucent fill's opacity by style: 0.40, 0.55, 0.72.
double translucentFillOpacity(LockScreenGlassStyle style);
// The dark wash over the washed glass: 0.04 up to material opacity 0.4, rising to 0.40 at 1.0, shifted by
// the style (−0.06, 0, +0.10) and kept in 0...0.55.
double legacyWashOpacity(double materialOpacity, LockScreenGlassStyle style);

}  // namespace LockGlassLook
}  // namespace nimbrel
