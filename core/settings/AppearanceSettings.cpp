/*
 * Fills in the lock card's frost from the preset of its glass style when none is given, both on
 * construction and after decoding. An explicit frost is kept, even 0.
 */
#include "core/settings/AppearanceSettings.h"

#include "core/settings/SettingsRecordCoding.h"

namespace nimbrel {

AppearanceSettings::AppearanceSettings(double scale, AccentChoice accentChoice, AnimationIntensity intensity,
                                       double opacity, bool outline, LockScreenGlassStyle glassStyle,
                                       std::optional<double> glassFrost, LockScreenWidgetSize widgetSize,
                                       bool compatibilityRequested, SystemPageSettings page)
    : sizeScale(scale),
      accent(accentChoice),
      animationIntensity(intensity),
      materialOpacity(opacity),
      contrastOutline(outline),
      lockScreenGlassStyle(glassStyle),
      lockScreenGlassFrost(glassFrost.value_or(presetFrost(glassStyle))),
      lockScreenWidgetSize(widgetSize),
      lockCompatibilityRequested(compatibilityRequested),
      systemPage(page) {}

void AppearanceSettings::completeDecoding(AppearanceSettings& settings, const nlohmann::json& object) {
    // Reads the member from the object again, because the decoded settings cannot tell a missing
    // frost from a stored one. The style must already be decoded, since the preset depends on it.
    if (!decodeSettingsMember<double>(object, "lockScreenGlassFrost")) {
        settings.lockScreenGlassFrost = presetFrost(settings.lockScreenGlassStyle);
    }
}

}  // namespace nimbrel
