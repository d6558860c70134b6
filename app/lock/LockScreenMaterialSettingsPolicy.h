#pragma once

#include <QString>

#include "core/settings/LockScreenGlassStyle.h"

namespace nimbrel {

// The Lock Screen page's material texts. Pure.
namespace LockScreenMaterialSettingsPolicy {

// "Clear glass", "Glass" or "Frosted".
QString title(LockScreenGlassStyle style);
// The frost as a whole percentage (halves away from zero, kept in 0...100) followed by " %".
QString percent(double frost);
// What the card's material is: opaque under Reduce Transparency, else the glass the card draws itself
// over the desktop's wallpaper, where the desktop shares it (there is no native glass view to host it in).
QString effectiveDetail(bool reduceTransparency);

}  // namespace LockScreenMaterialSettingsPolicy
}  // namespace nimbrel
