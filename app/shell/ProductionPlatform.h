#pragma once

#include "app/shell/AppEnvironmentPlatform.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The running program's platform: continuous clocks that wake on the Qt main loop, the Qt main
// executor, the user's application folder on the local file system, the system clipboard, and the
// workspace and look of the simulated system, which must outlive the environment, and the sound
// server's audio output when it accepts a connection, else the simulated system's. A run on the
// simulated system (`simulatedRun`) takes the simulated audio output without asking the server. Needs
// a QGuiApplication.
AppEnvironmentPlatform makeProductionPlatform(SimulatedSystem& system, bool safeModeRequested, bool simulatedRun);

}  // namespace nimbrel
