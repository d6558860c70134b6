#pragma once

#include <functional>
#include <optional>

#include "core/settings/SettingsTab.h"

namespace nimbrel {

class AppearanceModel;
class SettingsStore;

// What every pane of the settings window is given when the window builds it. A pane's controls bind
// fields of `settings` (SettingsStore::binding); what else a pane needs, its registration captures.
// Main thread only; everything here outlives the panes.
struct SettingsPaneEnvironment {
    SettingsStore& settings;
    const AppearanceModel& appearance;
    // Brings the settings window forward, at the tab when one is given (a search is cleared first).
    std::function<void(std::optional<SettingsTab>)> showSettings;
};

}  // namespace nimbrel
