#pragma once

#include "core/concurrency/ObservableValue.h"
#include "core/settings/SettingsSchema.h"

namespace nimbrel {

// The settings sections that change how events are shown, mirrored for the island's views. Each
// member notifies only when its section really changed, so a view reading one section redraws only
// for that section. The initial values are the settings document's defaults. Main thread only.
class HUDPreferencesModel {
public:
    HUDPreferencesModel() = default;
    HUDPreferencesModel(const HUDPreferencesModel&) = delete;
    HUDPreferencesModel& operator=(const HUDPreferencesModel&) = delete;

    ObservableValue<BatteryNotificationSettings> battery;
    ObservableValue<BluetoothNotificationSettings> bluetooth;
    ObservableValue<SoundNotificationSettings> sound;
    ObservableValue<FocusNotificationSettings> focus;
    ObservableValue<NetworkNotificationSettings> network;
    ObservableValue<CalendarActivitySettings> calendar;
    ObservableValue<MediaActivitySettings> media;
    ObservableValue<GestureSettings> gestures;
    ObservableValue<SystemPageSettings> systemPage;
    ObservableValue<bool> timerSourceEnabled{true};

    // Copies the ten sections from the whole document, in the order above.
    void apply(const SettingsSchema& settings);
};

}  // namespace nimbrel
