#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The settings window: provides the catalogue of its panes (SettingsPaneCatalogue), which subsystems
// add their panes to while they are built or wired, and the window itself as the dispatcher's
// SettingsWindowTarget. The window is made the first time it is shown. It adds the About pane.
ComponentFactory settingsWindowComponent();

}  // namespace nimbrel
