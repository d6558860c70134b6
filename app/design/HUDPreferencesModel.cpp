/*
 * Fans one whole settings document out to the separately observable sections that views watch.
 */
#include "app/design/HUDPreferencesModel.h"

namespace nimbrel {

// Sections are set without comparing first, because each value drops an equal one itself; applying
// an unchanged document is therefore silent.
void HUDPreferencesModel::apply(const SettingsSchema& settings) {
    affinity_.check();
    battery_.set(settings.notifications.battery);
    bluetooth_.set(settings.notifications.bluetooth);
    sound_.set(settings.notifications.sound);
    focus_.set(settings.notifications.focus);
    network_.set(settings.notifications.network);
    calendar_.set(settings.activities.calendar);
    media_.set(settings.activities.media);
    gestures_.set(settings.gestures);
    systemPage_.set(settings.appearance.systemPage);
    timerSourceEnabled_.set(settings.sources.timerEnabled);
}

}  // namespace nimbrel
