/*
 * Assembles the platform the application runs on, each step feeding the later ones. The file
 * writer yields the file system, the relocation yields the storage folders, and these go with one
 * executor and one time source into both the platform and its client set. `simulatedOnly` picks
 * the folders and the wall clock here and is passed on to the clients.
 */
#include "app/shell/ProductionPlatform.h"

#include <memory>
#include <utility>

#include <QCoreApplication>

#include "app/shell/StorageRelocation.h"
#include "core/time/ContinuousTimeSource.h"
#include "core/time/SystemWallClock.h"
#include "platform/clock/QtWakeScheduler.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/simulated/SimulatedWallClock.h"

namespace nimbrel {

namespace {

// Each call builds a separate clock with its own wake scheduler, so the settings' save delay does
// not share a clock with the rest of the platform.
std::shared_ptr<TimeSource> continuousClock() {
    return std::make_shared<ContinuousTimeSource>(std::make_shared<QtWakeScheduler>());
}

// Needs the application object, which knows the executable's path. Only the exact value "1" counts
// as the run script; an unset variable reads as an empty string and gives false.
ProgramLocation programLocation() {
    ProgramLocation location = ProgramLocation::ofExecutable(QCoreApplication::applicationFilePath().toStdString());
    location.startedByRunScript = qEnvironmentVariable(ProgramLocation::runScriptVariable) == QLatin1String("1");
    return location;
}

}  // namespace

AppEnvironmentPlatform makeProductionPlatform(SimulatedSystem& system, std::shared_ptr<BackgroundFileWriter> fileWriter,
                                              bool safeModeRequested, bool simulatedOnly, DesktopBuses buses) {
    const auto mainExecutor = std::make_shared<QtMainExecutor>();
    // Taken from the writer, so that direct reads and background writes go through the same file
    // system. The writer must not be null.
    const std::shared_ptr<FileSystemClient> files = fileWriter->files();
    // Before any owner reads its file: what earlier versions kept elsewhere comes to its place now.
    const StorageLocations storage = StorageRelocation::relocate(
        *fileWriter, simulatedOnly ? StorageFolders::simulatedRun() : StorageFolders::person());
    const std::shared_ptr<TimeSource> timeSource = continuousClock();
    // Made in both kinds of run: a real run uses it directly, a simulated one hands it to the
    // simulated clock.
    const auto machineClock = std::make_shared<SystemWallClock>();
    // A simulated run's clock is the simulated session's, which scenarios set.
    const std::shared_ptr<WallClock> wallClock =
        simulatedOnly ? std::make_shared<SimulatedWallClock>(system, mainExecutor, machineClock)
                      : std::shared_ptr<WallClock>(machineClock);
    return AppEnvironmentPlatform{
        .timeSource = timeSource,
        .settingsSaveClock = continuousClock(),
        .wallClock = wallClock,
        .mainExecutor = mainExecutor,
        .storage = storage,
        .files = files,
        .fileWriter = fileWriter,
        .programLocation = programLocation(),
        .safeModeRequested = safeModeRequested,
        .clients = std::make_shared<ClientSet>(ClientContext{.system = system,
                                                             .simulatedRun = simulatedOnly,
                                                             .buses = std::move(buses),
                                                             .mainExecutor = mainExecutor,
                                                             .timeSource = timeSource,
                                                             .files = files,
                                                             .fileWriter = fileWriter,
                                                             .stateDirectory = storage.stateFolder}),
    };
}

}  // namespace nimbrel
