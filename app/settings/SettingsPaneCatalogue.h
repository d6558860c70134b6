#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QWidget>

#include "app/settings/SettingsPaneEnvironment.h"
#include "core/settings/SettingsTab.h"

namespace nimbrel {

// Builds a fresh pane of one tab. The window owns what it returns and destroys it when another tab is
// shown, so a pane's own state starts anew each time.
using SettingsPaneFactory = std::function<std::unique_ptr<QWidget>(const SettingsPaneEnvironment& environment)>;

// Which pane each tab of the settings window shows. The settings window's component provides it; a
// subsystem registers its pane while its component is built or wired (a later registration of a tab
// replaces an earlier one). A tab without a pane shows its title only. Main thread only.
class SettingsPaneCatalogue {
public:
    void add(SettingsTab tab, SettingsPaneFactory factory);
    bool has(SettingsTab tab) const;
    // A new pane for the tab: its registered pane, or a pane that shows the tab's title only.
    std::unique_ptr<QWidget> makePane(SettingsTab tab, const SettingsPaneEnvironment& environment) const;

private:
    std::array<SettingsPaneFactory, allCases<SettingsTab>().size()> factories_;
};

}  // namespace nimbrel
