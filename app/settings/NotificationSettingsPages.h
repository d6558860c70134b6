#pragma once

#include <functional>

#include "app/services/SystemSoundPlaying.h"
#include "app/settings/FeaturePageForm.h"
#include "app/settings/SettingsPaneEnvironment.h"
#include "app/sources/SystemStatusHub.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class SettingsStylePicker;
class SettingsStyleTile;

// What the notification pages work with besides the settings.
struct NotificationPageServices {
    // Whether the desktop shows its own volume popup (AppEnvironment::desktopShowsVolumePopup).
    bool desktopShowsVolumePopup = false;
    // Plays a cue as a preview on the settings pages' own player (a cue still sounding stops first).
    std::function<void(SystemSoundIntent)> previewSound;
};

// The Battery tab: the power source's switch, the glance's duration, Low Power Mode, the low-battery
// warning with its threshold and cue, and the glance's texts. While the system keeps power alerts to
// itself the page says so, shows the switch off and locks its controls, keeping every stored value.
class BatterySettingsView : public FeaturePageForm {
public:
    BatterySettingsView(const SettingsPaneEnvironment& environment, const NotificationPageServices& services,
                        QWidget* parent = nullptr);
};

// The Bluetooth tab: the Bluetooth audio source's switch, the glance's duration, the low-battery
// warning of headphones, and how connection glances draw the device.
class BluetoothSettingsView : public FeaturePageForm {
public:
    BluetoothSettingsView(const SettingsPaneEnvironment& environment, const NotificationPageServices& services,
                          QWidget* parent = nullptr);
};

// The Sound tab: the volume glance's switch, duration, level bar and output naming.
class SoundSettingsView : public FeaturePageForm {
public:
    SoundSettingsView(const SettingsPaneEnvironment& environment, const NotificationPageServices& services,
                      QWidget* parent = nullptr);

private:
    Subscription accentObservation_;
};

// The Network tab: the connectivity glance's switch and duration.
class NetworkSettingsView : public FeaturePageForm {
public:
    explicit NetworkSettingsView(const SettingsPaneEnvironment& environment, QWidget* parent = nullptr);
};

// What the Focus page reads of the Focus source.
struct FocusPageServices {
    NotificationPageServices notification;
    ObservableReader<SystemStatusHub::FocusSnapshot> focus;
    // Whether the source can name the active profile (its store is there and reads); asked at each refresh.
    std::function<bool()> identifiesProfile;
};

// The Focus tab: the Focus source's switch, the glance's duration, the permission guidance while the
// source cannot read Focus, and the sleep cue and label options.
class FocusSettingsView : public FeaturePageForm {
public:
    FocusSettingsView(const SettingsPaneEnvironment& environment, const FocusPageServices& services,
                      QWidget* parent = nullptr);

private:
    Subscription focusObservation_;
};

}  // namespace nimbrel
