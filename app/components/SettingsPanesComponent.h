#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The settings window's General, Appearance and Accessibility panes, added to the window's catalogue
// of panes. The General pane reaches the autostart entry, the notification pause and the global hot key;
// a recorded hot key is stored only after the desktop granted it.
ComponentFactory settingsPanesComponent();

}  // namespace nimbrel
