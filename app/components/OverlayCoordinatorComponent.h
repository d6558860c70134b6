#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The island on the displays: the overlay coordinator with the frame clock its views animate on, built
// over the panels, pointer, workspace events, camera housings, scrolling devices and announcer it
// obtains. Provided as OverlayCoordinator and as IslandPanelsController (whose rebuild the root's
// commands call); the expensive settings stage hands it the display settings and the size scale and
// rebuilds, the first time and whenever either changed; it starts with the program and stops at quit.
// The diagnostics report reads from it how many displays carry the island and whether one has a notch.
ComponentFactory overlayCoordinatorComponent();

}  // namespace nimbrel
