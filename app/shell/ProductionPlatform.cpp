#include "app/shell/ProductionPlatform.h"

#include <memory>
#include <utility>

#include <QCoreApplication>

#include "app/shell/StoragePaths.h"
#include "core/time/ContinuousTimeSource.h"
#include "core/time/SystemWallClock.h"
#include "platform/AudioOutputBackend.h"
#include "platform/DesktopWorkspaceClient.h"
#include "platform/LocalFileSystemClient.h"
#include "platform/QtClipboardWriter.h"
#include "platform/QtMainExecutor.h"
#include "platform/QtWakeScheduler.h"
#include "platform/simulated/SimulatedSystemAppearance.h"

namespace nimbrel {

namespace {

std::shared_ptr<TimeSource> continuousClock() {
    return std::make_shared<ContinuousTimeSource>(std::make_shared<QtWakeScheduler>());
}

}  // namespace

AppEnvironmentPlatform makeProductionPlatform(SimulatedSystem& system, bool safeModeRequested, bool simulatedRun) {
    const auto mainExecutor = std::make_shared<QtMainExecutor>();
    AudioOutputBackend audio = chooseAudioOutputBackend(system, mainExecutor, simulatedRun);
    return AppEnvironmentPlatform{
        .timeSource = continuousClock(),
        .settingsSaveClock = continuousClock(),
        .wallClock = std::make_shared<SystemWallClock>(),
        .mainExecutor = mainExecutor,
        .storageDirectory = StoragePaths::applicationSupportDirectory(),
        .files = std::make_shared<LocalFileSystemClient>(),
        .systemAppearance = std::make_shared<SimulatedSystemAppearance>(system, mainExecutor),
        .clipboard = std::make_shared<QtClipboardWriter>(),
        .workspace = std::make_shared<DesktopWorkspaceClient>(system),
        .audioOutput = std::move(audio.client),
        .audioOutputBackend = std::move(audio.name),
        .programLocation = ProgramLocation::ofExecutable(QCoreApplication::applicationFilePath().toStdString()),
        .safeModeRequested = safeModeRequested,
    };
}

}  // namespace nimbrel
