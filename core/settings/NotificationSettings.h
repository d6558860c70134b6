/*
 * Holds the settings of each glance as plain nested records with default values. Each record pairs
 * its fields with their JSON keys in members(), and the outer record lists the inner ones, so the
 * settings coding can walk the whole tree by those lists. A field left out of its list would be
 * neither stored nor restored. Nothing here checks ranges: SettingsMigrator::normalize clamps the
 * durations and battery thresholds, and peekDurationsByKind() turns the durations into a map by
 * HUD kind.
 */
#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "core/events/HUDKind.h"
#include "core/settings/SettingsEnumerations.h"
#include "core/settings/SettingsMember.h"
#include "core/settings/SystemIntegrationSettings.h"
#include "core/time/Duration.h"

namespace nimbrel {

// The power glance ("battery" inside "notifications").
struct BatteryNotificationSettings {
    // Seconds, clamped to 1.0 to 10.0 when the settings are normalised: 0.2 becomes 1.0, and so
    // does a NaN.
    double durationSeconds = 2.5;
    bool notifyOnLowPowerMode = true;
    bool warnOnLowBattery = true;
    // Whole percent, clamped to 5 to 50 when normalised, so 80 becomes 50.
    std::int64_t lowBatteryThresholdPercent = 20;
    bool playSoundOnLowBattery = false;
    bool hideLabel = false;
    bool hidePercentage = false;

    // Compares field by field. A NaN duration would make a record unequal even to its own copy,
    // until normalising replaces it.
    bool operator==(const BatteryNotificationSettings&) const = default;

    static constexpr auto members() {
        using S = BatteryNotificationSettings;
        // The texts are the keys in saved files, so a field can be renamed in C++ alone, but a
        // changed key no longer matches what is already stored.
        return std::tuple{SettingsMember{"durationSeconds", &S::durationSeconds},
                          SettingsMember{"notifyOnLowPowerMode", &S::notifyOnLowPowerMode},
                          SettingsMember{"warnOnLowBattery", &S::warnOnLowBattery},
                          SettingsMember{"lowBatteryThresholdPercent", &S::lowBatteryThresholdPercent},
                          SettingsMember{"playSoundOnLowBattery", &S::playSoundOnLowBattery},
                          SettingsMember{"hideLabel", &S::hideLabel},
                          SettingsMember{"hidePercentage", &S::hidePercentage}};
    }
};

// The headphone and speaker glance ("bluetooth" inside "notifications").
struct BluetoothNotificationSettings {
    double durationSeconds = 2.5;
    bool warnOnLowBattery = true;
    // Separate from the threshold of the power glance, though normalising holds both to the same 5
    // to 50.
    std::int64_t lowBatteryThresholdPercent = 20;
    bool playSoundOnLowBattery = false;
    // Stored as the text of its case, "models" or "symbols", not as a number.
    HeadphoneArtworkStyle artworkStyle = HeadphoneArtworkStyle::models;

    bool operator==(const BluetoothNotificationSettings&) const = default;

    static constexpr auto members() {
        using S = BluetoothNotificationSettings;
        return std::tuple{SettingsMember{"durationSeconds", &S::durationSeconds},
                          SettingsMember{"warnOnLowBattery", &S::warnOnLowBattery},
                          SettingsMember{"lowBatteryThresholdPercent", &S::lowBatteryThresholdPercent},
                          SettingsMember{"playSoundOnLowBattery", &S::playSoundOnLowBattery},
                          SettingsMember{"artworkStyle", &S::artworkStyle}};
    }
};

// The volume glance ("sound" inside "notifications").
struct SoundNotificationSettings {
    // The lower bound is 0.5 here, not 1.0 as in the other glances, so a volume peek can last as
    // little as half a second.
    double durationSeconds = 1.6;
    HUDBarStyle barStyle = HUDBarStyle::white;
    bool showPercentage = false;
    bool hideLabel = false;
    bool showDevice = true;

    bool operator==(const SoundNotificationSettings&) const = default;

    static constexpr auto members() {
        using S = SoundNotificationSettings;
        return std::tuple{SettingsMember{"durationSeconds", &S::durationSeconds},
                          SettingsMember{"barStyle", &S::barStyle},
                          SettingsMember{"showPercentage", &S::showPercentage},
                          SettingsMember{"hideLabel", &S::hideLabel}, SettingsMember{"showDevice", &S::showDevice}};
    }
};

// The Focus glance ("focus" inside "notifications").
struct FocusNotificationSettings {
    double durationSeconds = 2.5;
    bool playSoundOnSleepFocus = false;
    bool hideLabel = false;

    bool operator==(const FocusNotificationSettings&) const = default;

    static constexpr auto members() {
        using S = FocusNotificationSettings;
        return std::tuple{SettingsMember{"durationSeconds", &S::durationSeconds},
                          SettingsMember{"playSoundOnSleepFocus", &S::playSoundOnSleepFocus},
                          SettingsMember{"hideLabel", &S::hideLabel}};
    }
};

// The connectivity glance ("network" inside "notifications").
struct NetworkNotificationSettings {
    // Clamped to 1.0 to 10.0 when normalised; it becomes the peek time of HUDKind::connectivity.
    double durationSeconds = 2.5;

    bool operator==(const NetworkNotificationSettings&) const = default;

    static constexpr auto members() {
        return std::tuple{SettingsMember{"durationSeconds", &NetworkNotificationSettings::durationSeconds}};
    }
};

// The "notifications" section of the settings document: how each kind of glance behaves.
struct NotificationSettings {
    SystemIntegrationSettings systemIntegration;
    BatteryNotificationSettings battery;
    BluetoothNotificationSettings bluetooth;
    SoundNotificationSettings sound;
    FocusNotificationSettings focus;
    NetworkNotificationSettings network;

    // Declaring the constructor below suppresses the implicit default constructor, so it is asked
    // for here; each section then starts from its own defaults.
    NotificationSettings() = default;
    // The alert profile comes last here, although it is the first field.
    NotificationSettings(BatteryNotificationSettings batteryGlance, BluetoothNotificationSettings bluetoothGlance,
                         SoundNotificationSettings soundGlance, FocusNotificationSettings focusGlance,
                         NetworkNotificationSettings networkGlance, SystemIntegrationSettings alertProfile)
        : systemIntegration(alertProfile),
          battery(batteryGlance),
          bluetooth(bluetoothGlance),
          sound(soundGlance),
          focus(focusGlance),
          network(networkGlance) {}

    bool operator==(const NotificationSettings&) const = default;

    // The peek time of the five kinds that have a glance of their own: power, audioActivity, volume,
    // focus and connectivity. Other kinds have no entry. A duration too large for the clock's range
    // has no entry either (normalised settings hold none).
    std::map<HUDKind, Duration> peekDurationsByKind() const;

    static constexpr auto members() {
        using S = NotificationSettings;
        // Each entry is itself a record with a members() list, so its fields sit one level deeper,
        // under a key such as "sound".
        return std::tuple{SettingsMember{"systemIntegration", &S::systemIntegration},
                          SettingsMember{"battery", &S::battery},
                          SettingsMember{"bluetooth", &S::bluetooth},
                          SettingsMember{"sound", &S::sound},
                          SettingsMember{"focus", &S::focus},
                          SettingsMember{"network", &S::network}};
    }
};

}  // namespace nimbrel
