/*
 * Supplies the Lock Screen page's material wording: style names, the frost readout and the
 * explanation under the slider, each computed from its argument alone.
 */
#include "app/lock/LockScreenMaterialSettingsPolicy.h"

#include <algorithm>
#include <cmath>

#include "app/design/NimbrelLocalization.h"

namespace nimbrel::LockScreenMaterialSettingsPolicy {

using NimbrelLocalization::text;

// Frosted leaves the switch for the last return, which also serves any value outside the three
// enumerators.
QString title(LockScreenGlassStyle style) {
    switch (style) {
    case LockScreenGlassStyle::clear:
        return text("Clear glass");
    case LockScreenGlassStyle::glass:
        return text("Glass");
    case LockScreenGlassStyle::frosted:
        break;
    }
    return text("Frosted");
}

QString percent(double frost) {
    // A negative or NaN frost fails the test and gives 0; 0.125 becomes 12.5 and shows "13 %", and
    // 1.7 is cut to "100 %".
    const double whole = frost > 0 ? std::round(std::min(frost, 1.0) * 100) : 0;
    return QString::number(int(whole)) + QStringLiteral(" %");
}

QString effectiveDetail(bool reduceTransparency) {
    if (reduceTransparency) {
        return text("Reduce Transparency is on. All three styles use an opaque card; your material choice is saved.");
    }
    return text(
        "The card draws its own glass over your wallpaper: the style and frost set how much of it shows "
        "through. Where the desktop does not share its wallpaper with other programs, the card stands on "
        "black.");
}

}  // namespace nimbrel::LockScreenMaterialSettingsPolicy
