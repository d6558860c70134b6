#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The tray item, made and installed at start and provided then as StatusItemController; taken off
// the tray at shutdown.
ComponentFactory statusItemComponent();

}  // namespace nimbrel
