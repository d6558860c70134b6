#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/settings/SettingsMember.h"

namespace nimbrel {

// The "onboarding" section of the settings document.
struct OnboardingState {
    bool welcomeShown = false;  // while false, the first-run setup is due
    bool hotkeyPromptSeen = false;
    // The application version at which the first-run setup ran.
    std::optional<std::string> installedSetupVersion;

    bool operator==(const OnboardingState&) const = default;

    static constexpr auto members() {
        using S = OnboardingState;
        return std::tuple{SettingsMember{"welcomeShown", &S::welcomeShown},
                          SettingsMember{"hotkeyPromptSeen", &S::hotkeyPromptSeen},
                          SettingsMember{"installedSetupVersion", &S::installedSetupVersion}};
    }
};

}  // namespace nimbrel
