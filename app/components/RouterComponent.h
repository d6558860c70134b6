#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The event router, provided as the SerialEventRouter every other component reaches it through. Until
// the settings are applied, its policy is the built-in one with the kinds the running system announces
// itself under the default alert profile.
ComponentFactory routerComponent();

}  // namespace nimbrel
