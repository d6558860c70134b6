#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The to-do source with its hub and provider, over the to-do backend it obtains (the desktop's task
// lists, or the simulated to-do application through its scripts); the dispatcher's to-do target.
ComponentFactory thingsSourceComponent();

}  // namespace nimbrel
