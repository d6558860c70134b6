#pragma once

#include <tuple>

#include "core/settings/SettingsMember.h"

namespace nimbrel {

// The "privacy" section of the settings document.
struct PrivacySettings {
    // Stored only: no usage analytics are collected.
    bool analyticsConsentGiven = false;

    bool operator==(const PrivacySettings&) const = default;

    static constexpr auto members() {
        return std::tuple{SettingsMember{"analyticsConsentGiven", &PrivacySettings::analyticsConsentGiven}};
    }
};

}  // namespace nimbrel
