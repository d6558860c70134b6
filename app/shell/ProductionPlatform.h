#pragma once

#include <memory>

#include "app/shell/AppEnvironmentPlatform.h"
#include "platform/dbus/DesktopBus.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The running program's platform: continuous clocks that wake on the Qt main loop, the Qt main
// executor, the program's file writer and its file system, the user's folders of the program (their
// "Simulated" folders when `simulatedOnly`, so that a demo or scenario leaves the person's files alone),
// with the files of earlier versions moved there first (which waits for the writer), and the set of the
// system's clients, each chosen by its facility's chooser when a component first obtains it: the
// desktop's where it offers the facility unless `simulatedOnly` (on `buses`), the simulated system's
// otherwise. The system must outlive the environment. Needs a QApplication.
AppEnvironmentPlatform makeProductionPlatform(SimulatedSystem& system, std::shared_ptr<BackgroundFileWriter> fileWriter,
                                              bool safeModeRequested, bool simulatedOnly, DesktopBuses buses);

}  // namespace nimbrel
