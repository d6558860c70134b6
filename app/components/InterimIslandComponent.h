#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// Interim, standing where the overlay coordinator will: until the island has panels on the displays,
// it counts as shown on one display. Provided as IslandPanelsController, its rebuild activates the
// store; the expensive settings stage rebuilds the first time and whenever the display settings or the
// size scale changed.
ComponentFactory interimIslandComponent();

}  // namespace nimbrel
