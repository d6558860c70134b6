#include "app/design/HUDPreferencesModel.h"

namespace nimbrel {

void HUDPreferencesModel::apply(const SettingsSchema& settings) {
    battery.set(settings.notifications.battery);
    bluetooth.set(settings.notifications.bluetooth);
    sound.set(settings.notifications.sound);
    focus.set(settings.notifications.focus);
    network.set(settings.notifications.network);
    calendar.set(settings.activities.calendar);
    media.set(settings.activities.media);
    gestures.set(settings.gestures);
    systemPage.set(settings.appearance.systemPage);
    timerSourceEnabled.set(settings.sources.timerEnabled);
}

}  // namespace nimbrel
