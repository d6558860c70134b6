#pragma once

#include "app/shell/AppEnvironmentPlatform.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The running program's platform: continuous clocks that wake on the Qt main loop, the Qt main
// executor, the user's application folder on the local file system (its "Simulated" folder when
// `simulatedOnly`, so that a demo or scenario leaves the person's settings alone), the system clipboard, and the
// workspace and look of the simulated system, which must outlive the environment. The Focus store's
// files lie in "SimulatedHome" in that folder, written from the simulated system. The
// public Focus status, power, the network path and the audio output are the desktop's where it offers
// them (the session's notification server; UPower answers on the system bus; Qt has a
// network-information backend; the sound server accepts a connection) unless `simulatedOnly`, and the
// simulated system's otherwise; so are the pointer and the workspace's events (the X server and the
// login manager on an X11 desktop) and the scrolling devices (the X server's input extension). The
// island's panels are the desktop's (offscreen on Qt's offscreen platform), the camera housings always
// the simulated system's, and announcements go through a live status element. The music players are
// those chooseMediaPlayerBackend gives. Needs a QApplication.
AppEnvironmentPlatform makeProductionPlatform(SimulatedSystem& system, bool safeModeRequested, bool simulatedOnly);

}  // namespace nimbrel
