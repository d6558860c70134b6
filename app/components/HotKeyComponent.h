#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The global hot key, provided as HotKeyService: each press toggles the island; the settings' hot key
// is registered by the expensive settings stage when it changed or the last registration failed; at
// shutdown the combination is given back.
ComponentFactory hotKeyComponent();

}  // namespace nimbrel
