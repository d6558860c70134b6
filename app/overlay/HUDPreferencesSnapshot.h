#pragma once

namespace nimbrel {

class HUDPreferencesModel;

// The four notification preferences that decide a peek's lip text, copied out of the preferences model.
struct HUDPreferencesSnapshot {
    bool hideBatteryLabel = false;
    bool hideFocusLabel = false;
    bool showSoundDevice = true;
    bool hideSoundLabel = false;

    // The model's current values; without a model, the defaults above.
    static HUDPreferencesSnapshot of(const HUDPreferencesModel* preferences);
    bool operator==(const HUDPreferencesSnapshot&) const = default;
};

}  // namespace nimbrel
