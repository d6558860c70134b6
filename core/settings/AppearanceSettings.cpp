#include "core/settings/AppearanceSettings.h"

#include "core/settings/SettingsRecordCoding.h"

namespace nimbrel {

void AppearanceSettings::completeDecoding(AppearanceSettings& settings, const nlohmann::json& object) {
    if (!decodeSettingsMember<double>(object, "lockScreenGlassFrost")) {
        settings.lockScreenGlassFrost = presetFrost(settings.lockScreenGlassStyle);
    }
}

}  // namespace nimbrel
