#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The settings window: provides the catalogue of its panes (SettingsPaneCatalogue), which subsystems
// add their panes to while they are built or wired, and the window itself as the dispatcher's
// SettingsWindowTarget. The window is made the first time it is shown. Its Updates row carries a badge
// while the release check knows a newer release. It adds the About pane, whose "Check for Updates…" runs
// the person's check when the program has one.
ComponentFactory settingsWindowComponent();

}  // namespace nimbrel
