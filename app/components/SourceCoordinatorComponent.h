#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The source coordinator over the router, provided as SourceCoordinator (the sources register with it
// while they wire) and as SourceCapabilitiesReader. Its pumps pass only what the root's presentation
// check lets through; the immediate settings stage sets the wanted notification sources, the expensive
// one publishes the wanted running sources when they changed (never in safe mode), and shutdown asks
// every source to stop.
ComponentFactory sourceCoordinatorComponent();

}  // namespace nimbrel
