/*
 * Copies the preferences into a plain value that can be compared and passed on; later changes in
 * the model do not reach a copy already taken.
 */
#include "app/overlay/HUDPreferencesSnapshot.h"

#include "app/design/HUDPreferencesModel.h"

namespace nimbrel {

HUDPreferencesSnapshot HUDPreferencesSnapshot::of(const HUDPreferencesModel* preferences) {
    if (!preferences) return {};
    return HUDPreferencesSnapshot{
        .hideBatteryLabel = preferences->battery().value().hideLabel,
        .hideFocusLabel = preferences->focus().value().hideLabel,
        .showSoundDevice = preferences->sound().value().showDevice,
        .hideSoundLabel = preferences->sound().value().hideLabel,
    };
}

}  // namespace nimbrel
