#pragma once

#include <functional>

#include "app/shell/SettingsBinding.h"
#include "core/settings/SystemIntegrationSettings.h"

namespace nimbrel {

class SettingsForm;
class SettingsPaneRefresh;

// The three sections of the alert profile ("Desktop integration", "Activity alerts", "Timer completion")
// that the General pane holds. They read nothing of the system themselves: the whole section is read and
// written through `settings`, and the texts follow `desktopShowsVolumePopup`.
struct SystemIntegrationSettingsContent {
    SettingsBinding<SystemIntegrationSettings> settings;
    bool desktopShowsVolumePopup = false;
    std::function<void()> reviewPermissions;
    std::function<void()> reviewSources;

    // Adds the sections at the end of `form`; their refreshes join `refresh`.
    void addSections(SettingsForm& form, SettingsPaneRefresh& refresh) const;
};

}  // namespace nimbrel
