#include "app/shell/ProductionPlatform.h"

#include <memory>

#include <QCoreApplication>

#include "app/shell/StoragePaths.h"
#include "core/time/ContinuousTimeSource.h"
#include "core/time/SystemWallClock.h"
#include "platform/LocalFileSystemClient.h"
#include "platform/QtMainExecutor.h"
#include "platform/QtWakeScheduler.h"

namespace nimbrel {

namespace {

std::shared_ptr<TimeSource> continuousClock() {
    return std::make_shared<ContinuousTimeSource>(std::make_shared<QtWakeScheduler>());
}

}  // namespace

AppEnvironmentPlatform makeProductionPlatform(SimulatedSystem& system, bool safeModeRequested, bool simulatedOnly) {
    const auto mainExecutor = std::make_shared<QtMainExecutor>();
    const auto files = std::make_shared<LocalFileSystemClient>();
    const std::filesystem::path storageDirectory = simulatedOnly ? StoragePaths::simulatedRunDirectory()
                                                                 : StoragePaths::applicationSupportDirectory();
    const std::shared_ptr<TimeSource> timeSource = continuousClock();
    return AppEnvironmentPlatform{
        .timeSource = timeSource,
        .settingsSaveClock = continuousClock(),
        .wallClock = std::make_shared<SystemWallClock>(),
        .mainExecutor = mainExecutor,
        .storageDirectory = storageDirectory,
        .files = files,
        .programLocation = ProgramLocation::ofExecutable(QCoreApplication::applicationFilePath().toStdString()),
        .safeModeRequested = safeModeRequested,
        .clients = std::make_shared<ClientSet>(ClientContext{.system = system,
                                                             .simulatedRun = simulatedOnly,
                                                             .mainExecutor = mainExecutor,
                                                             .timeSource = timeSource,
                                                             .files = files,
                                                             .storageDirectory = storageDirectory}),
    };
}

}  // namespace nimbrel
