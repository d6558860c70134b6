#include <optional>

#include <gtest/gtest.h>

#include "core/settings/AppearanceSettings.h"
#include "core/settings/NotificationSettings.h"

namespace nimbrel {
namespace {

TEST(SettingsConstruction, AnAppearanceWithoutFrostTakesThePresetOfItsStyle) {
    const struct {
        LockScreenGlassStyle style;
        std::optional<double> frost;
        double expected;
    } cases[] = {
        {LockScreenGlassStyle::clear, std::nullopt, 0.0},
        {LockScreenGlassStyle::glass, std::nullopt, 0.5},
        {LockScreenGlassStyle::frosted, std::nullopt, 0.85},
        {LockScreenGlassStyle::frosted, 0.2, 0.2},
    };
    for (const auto& c : cases) {
        const AppearanceSettings appearance(1.2, AccentChoice::teal, AnimationIntensity::reduced, 0.6, true, c.style,
                                            c.frost, LockScreenWidgetSize::comfortable, true, SystemPageSettings{});
        EXPECT_EQ(appearance.lockScreenGlassStyle, c.style);
        EXPECT_EQ(appearance.lockScreenGlassFrost, c.expected) << caseName(c.style);
        EXPECT_EQ(appearance.sizeScale, 1.2);
        EXPECT_EQ(appearance.lockScreenWidgetSize, LockScreenWidgetSize::comfortable);
    }
}

TEST(SettingsConstruction, NotificationsTakeTheAlertProfileLast) {
    BatteryNotificationSettings battery;
    battery.lowBatteryThresholdPercent = 30;
    SoundNotificationSettings sound;
    sound.showDevice = false;
    SystemIntegrationSettings profile;
    profile.mode = SystemAlertIntegrationMode::custom;

    const NotificationSettings notifications(battery, {}, sound, {}, {}, profile);
    EXPECT_EQ(notifications.battery, battery);
    EXPECT_EQ(notifications.sound, sound);
    EXPECT_EQ(notifications.systemIntegration, profile);
    EXPECT_EQ(notifications.bluetooth, BluetoothNotificationSettings{});
}

}  // namespace
}  // namespace nimbrel
