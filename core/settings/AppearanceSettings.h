#pragma once

#include <optional>
#include <tuple>

#include <nlohmann/json_fwd.hpp>

#include "core/settings/LockScreenGlassStyle.h"
#include "core/settings/SettingsEnumerations.h"
#include "core/settings/SettingsMember.h"
#include "core/settings/SystemPageSettings.h"

namespace nimbrel {

// The "appearance" section of the settings document.
struct AppearanceSettings {
    double sizeScale = 1.0;
    AccentChoice accent = AccentChoice::system;
    AnimationIntensity animationIntensity = AnimationIntensity::standard;
    double materialOpacity = 0.85;
    bool contrastOutline = false;
    LockScreenGlassStyle lockScreenGlassStyle = LockScreenGlassStyle::clear;
    // Kept consistent with the style after every edit (SettingsMigrator::reconcile).
    double lockScreenGlassFrost = 0.0;
    LockScreenWidgetSize lockScreenWidgetSize = LockScreenWidgetSize::compact;
    // The lock card's compatibility mode, which only a settings file asks for; stored under its first
    // name, "lockScreenUsesPrivateSpace".
    bool lockCompatibilityRequested = false;
    SystemPageSettings systemPage;

    AppearanceSettings() = default;
    // Every field in declaration order. Without a frost, the frost is the preset frost of the style.
    AppearanceSettings(double scale, AccentChoice accentChoice, AnimationIntensity intensity, double opacity,
                       bool outline, LockScreenGlassStyle glassStyle, std::optional<double> glassFrost,
                       LockScreenWidgetSize widgetSize, bool compatibilityRequested, SystemPageSettings page);

    bool operator==(const AppearanceSettings&) const = default;

    static constexpr auto members() {
        using S = AppearanceSettings;
        return std::tuple{SettingsMember{"sizeScale", &S::sizeScale},
                          SettingsMember{"accent", &S::accent},
                          SettingsMember{"animationIntensity", &S::animationIntensity},
                          SettingsMember{"materialOpacity", &S::materialOpacity},
                          SettingsMember{"contrastOutline", &S::contrastOutline},
                          SettingsMember{"lockScreenGlassStyle", &S::lockScreenGlassStyle},
                          SettingsMember{"lockScreenGlassFrost", &S::lockScreenGlassFrost},
                          SettingsMember{"lockScreenWidgetSize", &S::lockScreenWidgetSize},
                          SettingsMember{"lockScreenUsesPrivateSpace", &S::lockCompatibilityRequested},
                          SettingsMember{"systemPage", &S::systemPage}};
    }

    // A frost that is missing or does not decode is the preset frost of the style just read.
    static void completeDecoding(AppearanceSettings& settings, const nlohmann::json& object);
};

}  // namespace nimbrel
