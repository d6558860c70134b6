#pragma once

#include <cstdint>
#include <tuple>

#include <nlohmann/json_fwd.hpp>

#include "core/settings/AccessibilitySettings.h"
#include "core/settings/ActivitySettings.h"
#include "core/settings/AppearanceSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/GeneralSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/NotificationSettings.h"
#include "core/settings/OnboardingState.h"
#include "core/settings/PrivacySettings.h"
#include "core/settings/SettingsMember.h"
#include "core/settings/SourceSettings.h"

namespace nimbrel {

// The whole persisted configuration: a version number and ten sections, stored as one JSON object with
// a member per field. A default-constructed document is the defaults document, which is already normal.
// Read it from JSON with decodeSettingsRecord<SettingsSchema> and write it with encodeSettingsRecord
// (SettingsRecordCoding.h); stored bytes go through SettingsMigrator.
struct SettingsSchema {
    static constexpr std::int64_t currentVersion = 13;

    std::int64_t schemaVersion = currentVersion;
    GeneralSettings general;
    AppearanceSettings appearance;
    DisplaySettings displays;
    SourceSettings sources;
    NotificationSettings notifications;
    ActivitySettings activities;
    GestureSettings gestures;
    AccessibilitySettings accessibility;
    PrivacySettings privacy;
    OnboardingState onboarding;

    static SettingsSchema defaults() { return {}; }

    bool operator==(const SettingsSchema&) const = default;

    static constexpr auto members() {
        using S = SettingsSchema;
        return std::tuple{SettingsMember{"schemaVersion", &S::schemaVersion},
                          SettingsMember{"general", &S::general},
                          SettingsMember{"appearance", &S::appearance},
                          SettingsMember{"displays", &S::displays},
                          SettingsMember{"sources", &S::sources},
                          SettingsMember{"notifications", &S::notifications},
                          SettingsMember{"activities", &S::activities},
                          SettingsMember{"gestures", &S::gestures},
                          SettingsMember{"accessibility", &S::accessibility},
                          SettingsMember{"privacy", &S::privacy},
                          SettingsMember{"onboarding", &S::onboarding}};
    }

    // A document whose "general" is missing or not an object has no hot key, as a general section
    // stored without one would.
    static void completeDecoding(SettingsSchema& document, const nlohmann::json& object);
};

}  // namespace nimbrel
