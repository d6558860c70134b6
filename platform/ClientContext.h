#pragma once

#include <filesystem>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/time/TimeSource.h"
#include "platform/dbus/DesktopBus.h"
#include "platform/files/BackgroundFileWriter.h"
#include "platform/files/FileSystemClient.h"

namespace nimbrel {

class SimulatedSystem;

// What a facility's chooser may build its client from: the simulated system every simulated client
// follows, whether the run is on the simulated system alone, the desktop's buses, and the program's shared
// main executor, clock, files, file writer and folder. Everything here outlives the clients made from it.
struct ClientContext {
    SimulatedSystem& system;
    // A run on the simulated system ("--scenario", "--demo", the composition root's tests): every chooser
    // takes the simulated form without asking the desktop.
    bool simulatedRun = false;
    // The session and system buses a desktop run's clients follow; none there unless given.
    DesktopBuses buses = DesktopBuses::absent();
    std::shared_ptr<Executor> mainExecutor{};
    // The program's continuous clock (a hanging simulated player waits out its time-out on it).
    std::shared_ptr<TimeSource> timeSource{};
    std::shared_ptr<FileSystemClient> files{};
    // The program's one file writer, whose work every end of the program waits for: a client that writes
    // files writes them there.
    std::shared_ptr<BackgroundFileWriter> fileWriter{};
    // The program's state folder; the simulated Focus store lies in "SimulatedHome" there.
    std::filesystem::path stateDirectory{};
};

}  // namespace nimbrel
