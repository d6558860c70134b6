#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The HUD store over the router, provided as HUDStore: it takes its preferences from the settings,
// reads the router's output from start and stops at shutdown.
ComponentFactory hudStoreComponent();

}  // namespace nimbrel
