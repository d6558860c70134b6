#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The island on the displays: the overlay coordinator with the frame clock its views animate on, built
// over the platform's panels, pointer, workspace events, camera housings, scrolling devices and
// announcer. Provided as OverlayCoordinator and as IslandPanelsController (whose rebuild the root's
// commands call); the expensive settings stage hands it the display settings and the size scale and
// rebuilds, the first time and whenever either changed; it starts with the program and stops at quit.
ComponentFactory overlayCoordinatorComponent();

}  // namespace nimbrel
