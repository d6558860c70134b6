#pragma once

#include "app/shell/AppEnvironmentPlatform.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The running program's platform: continuous clocks that wake on the Qt main loop, the Qt main
// executor, the user's application folder on the local file system, the system clipboard, and the
// workspace and look of the simulated system, which must outlive the environment. Needs a
// QGuiApplication.
AppEnvironmentPlatform makeProductionPlatform(SimulatedSystem& system, bool safeModeRequested);

}  // namespace nimbrel
