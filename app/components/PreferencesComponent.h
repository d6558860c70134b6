#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The view-side copy of the settings, provided as HUDPreferencesModel and refreshed at every edit.
ComponentFactory preferencesComponent();

}  // namespace nimbrel
