#pragma once

#include "app/shell/AppEnvironmentPlatform.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The running program's platform: continuous clocks that wake on the Qt main loop, the Qt main
// executor, the user's application folder on the local file system, the system clipboard, and the
// workspace and look of the simulated system, which must outlive the environment. The Focus store's
// files lie in "SimulatedHome" in the application folder, written from the simulated system; the public
// Focus status is the session's notification server when it offers one and `simulatedOnly` is false,
// else the simulated one. Needs a QGuiApplication.
AppEnvironmentPlatform makeProductionPlatform(SimulatedSystem& system, bool safeModeRequested, bool simulatedOnly);

}  // namespace nimbrel
