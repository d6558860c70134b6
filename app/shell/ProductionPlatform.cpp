#include "app/shell/ProductionPlatform.h"

#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>

#include "app/shell/StoragePaths.h"
#include "core/time/ContinuousTimeSource.h"
#include "core/time/SystemWallClock.h"
#include "platform/AudioOutputBackend.h"
#include "platform/DBusFocusStatusClient.h"
#include "platform/DBusPowerClient.h"
#include "platform/DesktopOverlayPanelClient.h"
#include "platform/DesktopWorkspaceClient.h"
#include "platform/DesktopWorkspaceEventsClient.h"
#include "platform/LiveStatusAnnouncer.h"
#include "platform/LocalFileSystemClient.h"
#include "platform/LogindSleepWakeClient.h"
#include "platform/QtClipboardWriter.h"
#include "platform/QtMainExecutor.h"
#include "platform/QtNetworkPathClient.h"
#include "platform/QtSoundCueClient.h"
#include "platform/QtWakeScheduler.h"
#include "platform/X11PointerClient.h"
#include "platform/X11ScrollDeviceClient.h"
#include "platform/mpris/MediaPlayerBackend.h"
#include "platform/simulated/SimulatedDisplayNotches.h"
#include "platform/simulated/SimulatedFocusStatus.h"
#include "platform/simulated/SimulatedFocusStore.h"
#include "platform/simulated/SimulatedNetworkPathClient.h"
#include "platform/simulated/SimulatedPointerClient.h"
#include "platform/simulated/SimulatedPowerClient.h"
#include "platform/simulated/SimulatedSleepWakeClient.h"
#include "platform/simulated/SimulatedSoundCueClient.h"
#include "platform/simulated/SimulatedSystemAppearance.h"
#include "platform/simulated/SimulatedWorkspaceEventsClient.h"

namespace nimbrel {

namespace {

std::shared_ptr<TimeSource> continuousClock() {
    return std::make_shared<ContinuousTimeSource>(std::make_shared<QtWakeScheduler>());
}

std::shared_ptr<FocusStatusClient> focusStatus(SimulatedSystem& system, const std::shared_ptr<Executor>& mainExecutor,
                                               bool simulatedOnly) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!simulatedOnly && DBusFocusStatusClient::isOffered(bus)) {
        return std::make_shared<DBusFocusStatusClient>(bus);
    }
    return std::make_shared<SimulatedFocusStatus>(system, mainExecutor);
}

// The desktop's power when UPower answers on the system bus and the run is not simulated.
std::shared_ptr<PowerClient> powerClient(SimulatedSystem& system, const std::shared_ptr<Executor>& mainExecutor,
                                         bool simulatedOnly) {
    if (!simulatedOnly) {
        const QDBusConnection bus = QDBusConnection::systemBus();
        if (DBusPowerClient::isAvailable(bus)) {
            return std::make_shared<DBusPowerClient>(bus);
        }
    }
    return std::make_shared<SimulatedPowerClient>(system, mainExecutor);
}

// The login manager's wakes when it answers on the system bus and the run is not simulated.
std::shared_ptr<SleepWakeClient> sleepWakeClient(SimulatedSystem& system, const std::shared_ptr<Executor>& mainExecutor,
                                                 bool simulatedOnly) {
    if (!simulatedOnly) {
        const QDBusConnection bus = QDBusConnection::systemBus();
        if (LogindSleepWakeClient::isAvailable(bus)) {
            return std::make_shared<LogindSleepWakeClient>(bus);
        }
    }
    return std::make_shared<SimulatedSleepWakeClient>(system, mainExecutor);
}

// The desktop's network path when Qt has a network-information backend and the run is not simulated.
std::shared_ptr<NetworkPathClient> networkPathClient(SimulatedSystem& system,
                                                     const std::shared_ptr<Executor>& mainExecutor,
                                                     bool simulatedOnly) {
    if (!simulatedOnly) {
        if (auto client = QtNetworkPathClient::create()) {
            return client;
        }
    }
    return std::make_shared<SimulatedNetworkPathClient>(system, mainExecutor);
}

// The desktop's workspace events (the X server's application in front, the login manager's wakes) on a
// desktop run; a simulated run, or one without an X server, follows the simulated system's.
std::shared_ptr<WorkspaceEventsClient> workspaceEventsClient(SimulatedSystem& system,
                                                             const std::shared_ptr<Executor>& mainExecutor,
                                                             SleepWakeClient& sleepWake, bool simulatedOnly) {
    if (!simulatedOnly && QGuiApplication::platformName() == QLatin1String("xcb")) {
        return std::make_shared<DesktopWorkspaceEventsClient>(QDBusConnection::systemBus(), sleepWake);
    }
    return std::make_shared<SimulatedWorkspaceEventsClient>(system, mainExecutor, sleepWake);
}

// The cues play through Qt Multimedia unless the run is simulated; without an output device they are
// silent, and the client says so.
std::shared_ptr<SoundCueClient> soundCueClient(SimulatedSystem& system, bool simulatedOnly) {
    if (simulatedOnly) {
        return std::make_shared<SimulatedSoundCueClient>(system);
    }
    return std::make_shared<QtSoundCueClient>();
}

// The X server's pointer when the program runs on X11 and the run is not simulated.
std::shared_ptr<PointerClient> pointerClient(SimulatedSystem& system, const std::shared_ptr<Executor>& mainExecutor,
                                             bool simulatedOnly) {
    if (!simulatedOnly) {
        if (auto client = X11PointerClient::create()) return client;
    }
    return std::make_shared<SimulatedPointerClient>(system, mainExecutor);
}

std::shared_ptr<ScrollDeviceClient> scrollDeviceClient(bool simulatedOnly) {
    if (simulatedOnly) return nullptr;
    return X11ScrollDeviceClient::create();
}

}  // namespace

AppEnvironmentPlatform makeProductionPlatform(SimulatedSystem& system, bool safeModeRequested, bool simulatedOnly) {
    const auto mainExecutor = std::make_shared<QtMainExecutor>();
    const auto files = std::make_shared<LocalFileSystemClient>();
    const std::filesystem::path storageDirectory = simulatedOnly ? StoragePaths::simulatedRunDirectory()
                                                                 : StoragePaths::applicationSupportDirectory();
    AudioOutputBackend audio = chooseAudioOutputBackend(system, mainExecutor, simulatedOnly);
    const std::shared_ptr<TimeSource> timeSource = continuousClock();
    const std::shared_ptr<SleepWakeClient> sleepWake = sleepWakeClient(system, mainExecutor, simulatedOnly);
    return AppEnvironmentPlatform{
        .timeSource = timeSource,
        .settingsSaveClock = continuousClock(),
        .wallClock = std::make_shared<SystemWallClock>(),
        .mainExecutor = mainExecutor,
        .storageDirectory = storageDirectory,
        .files = files,
        .systemAppearance = std::make_shared<SimulatedSystemAppearance>(system, mainExecutor),
        .clipboard = std::make_shared<QtClipboardWriter>(),
        .workspace = std::make_shared<DesktopWorkspaceClient>(system),
        .sleepWake = sleepWake,
        .workspaceEvents = workspaceEventsClient(system, mainExecutor, *sleepWake, simulatedOnly),
        .focusStatus = focusStatus(system, mainExecutor, simulatedOnly),
        .focusStore =
            std::make_shared<SimulatedFocusStore>(system, mainExecutor, files, storageDirectory / "SimulatedHome"),
        .power = powerClient(system, mainExecutor, simulatedOnly),
        .networkPath = networkPathClient(system, mainExecutor, simulatedOnly),
        .audioOutput = std::move(audio.client),
        .audioOutputBackend = std::move(audio.name),
        .mediaPlayers = chooseMediaPlayerBackend(system, *timeSource, mainExecutor, simulatedOnly),
        .soundCues = soundCueClient(system, simulatedOnly),
        .overlayPanels = std::make_shared<DesktopOverlayPanelClient>(),
        .pointer = pointerClient(system, mainExecutor, simulatedOnly),
        .displayNotches = std::make_shared<SimulatedDisplayNotches>(system, mainExecutor),
        .scrollDevices = scrollDeviceClient(simulatedOnly),
        .announcer = std::make_shared<LiveStatusAnnouncer>(),
        .programLocation = ProgramLocation::ofExecutable(QCoreApplication::applicationFilePath().toStdString()),
        .safeModeRequested = safeModeRequested,
    };
}

}  // namespace nimbrel
