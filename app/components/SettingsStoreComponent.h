#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The settings store, provided as SettingsStore; it loads "settings.json" when built. Every stored
// edit reaches the root's settings application until shutdown, which writes the document at once.
ComponentFactory settingsStoreComponent();

}  // namespace nimbrel
