#pragma once

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/settings/SettingsSchema.h"

namespace nimbrel {

// The settings sections that change how events are shown, mirrored for the island's views. Each
// value notifies only when its section really changed, so a view reading one section redraws only
// for that section; only apply() writes them. The initial values are the settings document's
// defaults. Main thread only (apply() checks so in debug builds).
class HUDPreferencesModel {
public:
    HUDPreferencesModel() = default;
    HUDPreferencesModel(const HUDPreferencesModel&) = delete;
    HUDPreferencesModel& operator=(const HUDPreferencesModel&) = delete;

    ObservableReader<BatteryNotificationSettings> battery() const { return ObservableReader(battery_); }
    ObservableReader<BluetoothNotificationSettings> bluetooth() const { return ObservableReader(bluetooth_); }
    ObservableReader<SoundNotificationSettings> sound() const { return ObservableReader(sound_); }
    ObservableReader<FocusNotificationSettings> focus() const { return ObservableReader(focus_); }
    ObservableReader<NetworkNotificationSettings> network() const { return ObservableReader(network_); }
    ObservableReader<CalendarActivitySettings> calendar() const { return ObservableReader(calendar_); }
    ObservableReader<MediaActivitySettings> media() const { return ObservableReader(media_); }
    ObservableReader<GestureSettings> gestures() const { return ObservableReader(gestures_); }
    ObservableReader<SystemPageSettings> systemPage() const { return ObservableReader(systemPage_); }
    ObservableReader<bool> timerSourceEnabled() const { return ObservableReader(timerSourceEnabled_); }

    // Copies the ten sections from the whole document, in the order above.
    void apply(const SettingsSchema& settings);

private:
    ObservableValue<BatteryNotificationSettings> battery_;
    ObservableValue<BluetoothNotificationSettings> bluetooth_;
    ObservableValue<SoundNotificationSettings> sound_;
    ObservableValue<FocusNotificationSettings> focus_;
    ObservableValue<NetworkNotificationSettings> network_;
    ObservableValue<CalendarActivitySettings> calendar_;
    ObservableValue<MediaActivitySettings> media_;
    ObservableValue<GestureSettings> gestures_;
    ObservableValue<SystemPageSettings> systemPage_;
    ObservableValue<bool> timerSourceEnabled_{true};
    ThreadAffinity affinity_{"HUDPreferencesModel"};
};

}  // namespace nimbrel
