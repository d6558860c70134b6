#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The to-do source with its hub and provider: over the calendar store's task lists where the client set
// has them, else over the simulated to-do application through its scripts; the dispatcher's to-do target.
ComponentFactory toDoSourceComponent();

}  // namespace nimbrel
