/*
 * Clears the hot key when the stored document has no usable general section, which decoding leaves
 * at its defaults.
 */
#include "core/settings/SettingsSchema.h"

#include <nlohmann/json.hpp>

namespace nimbrel {

void SettingsSchema::completeDecoding(SettingsSchema& document, const nlohmann::json& object) {
    const auto general = object.find("general");
    if (general == object.end() || !general->is_object()) {
        document.general.hotkey.reset();
    }
}

}  // namespace nimbrel
