#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The navigation model of the expanded island, provided as HUDNavigationModel. A user expansion while
// an event is shown opens the island on the Now page.
ComponentFactory navigationComponent();

}  // namespace nimbrel
