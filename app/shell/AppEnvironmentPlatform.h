#pragma once

#include <memory>

#include "app/shell/ProgramLocation.h"
#include "app/shell/StorageLocations.h"
#include "core/concurrency/Executor.h"
#include "core/time/TimeSource.h"
#include "core/time/WallClock.h"
#include "platform/ClientSet.h"
#include "platform/files/BackgroundFileWriter.h"
#include "platform/files/FileSystemClient.h"

namespace nimbrel {

// What the composition root takes from the platform: what the whole program shares (its clocks, its
// main executor, where its files are and the writer of them, where it lies, whether safe mode was asked
// for) and the set its components obtain the clients of the system's facilities from. The program builds
// the real ones (ProductionPlatform); tests hand in a manual clock, a hand-run executor, a temporary
// folder and the fakes they inspect.
struct AppEnvironmentPlatform {
    // The program's monotonic clock; every component that measures time shares it. Its sleepers must
    // wake on the main executor's thread.
    std::shared_ptr<TimeSource> timeSource;
    // The system's continuous clock, which the settings store's save debounce sleeps on.
    std::shared_ptr<TimeSource> settingsSaveClock;
    // The date and time of day; every component that names or shows them reads this one.
    std::shared_ptr<WallClock> wallClock;
    // Runs the main thread's work; also the router's serial executor.
    std::shared_ptr<Executor> mainExecutor;
    // Where the files the program keeps are (the settings, the timer, the state file, ...).
    StorageLocations storage;
    std::shared_ptr<FileSystemClient> files;
    // Every file the program keeps is changed through it, over `files`, off the main thread; the
    // program's exit waits for it.
    std::shared_ptr<BackgroundFileWriter> fileWriter;
    // Where the program itself lies (installed under a prefix or a bare executable) and whether the build's
    // run script started it.
    ProgramLocation programLocation;
    // The launch asked for safe mode (the "--safe-mode" argument or the Alt key held at launch).
    bool safeModeRequested = false;
    // The clients of the system's facilities (power, wakes, the audio output, the pointer, ...): each
    // component obtains those it uses, chosen once per run and named in the diagnostics report.
    std::shared_ptr<ClientSet> clients;
};

}  // namespace nimbrel
