#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The appearance model over the system's look, provided as AppearanceModel: it takes the appearance
// settings and stops following the system at shutdown.
ComponentFactory appearanceComponent();

}  // namespace nimbrel
