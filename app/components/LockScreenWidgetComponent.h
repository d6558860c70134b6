#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The lock-screen card, provided as LockScreenWidgetController: it follows the session's lock signals
// while the program runs, is enabled and its cues turned on by the settings, fills the report's lock
// lines and registers the Lock Screen settings pane.
ComponentFactory lockScreenWidgetComponent();

}  // namespace nimbrel
