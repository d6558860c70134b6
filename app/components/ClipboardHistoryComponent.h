#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The clipboard history, provided as ClipboardHistoryHub: 12 entries over the desktop's clipboard. Each
// immediate settings stage switches it on exactly when the sources setting asks for it and the run is
// not in safe mode (not while the program quits); shutdown stops and empties it.
ComponentFactory clipboardHistoryComponent();

}  // namespace nimbrel
