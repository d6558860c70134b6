/*
 * Builds a whole application environment over manual clocks, a hand-run executor and a temporary
 * folder, so that a test decides when work happens. The constructor prepares the fakes, the file
 * writer and the client set before it creates the environment, which startAndSettle() then starts.
 * Questions to the router go through small detached coroutines, each followed by run(), and their
 * answers come back through shared pointers. The fakes and the file system record into one shared
 * call log.
 */
#include "tests/app/harness/AppEnvironmentHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <utility>

#include "app/components/ProductionComponents.h"
#include "core/concurrency/Task.h"
#include "core/settings/SystemTransientPresentationPolicy.h"
#include "platform/appearance/SystemAppearanceClientChooser.h"
#include "platform/audio/AudioOutputClientChooser.h"
#include "platform/clipboard/ClipboardWriterChooser.h"
#include "platform/cues/SoundCueClientChooser.h"
#include "platform/files/LocalFileSystemClient.h"
#include "platform/power/PowerClientChooser.h"
#include "platform/power/SleepWakeClientChooser.h"
#include "platform/workspace/WorkspaceClientChooser.h"
#include "platform/workspace/WorkspaceEventsClientChooser.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingFileSystemClient.h"

namespace nimbrel::testing_support {

namespace {

// Takes both arguments by value, so that the detached coroutine keeps its own copies in its frame.
// A reference to the caller's temporary would dangle after the first suspension.
Task submitTask(SerialEventRouter router, HUDEvent event) {
    auto request = router.submit(std::move(event));
    co_await request;
}

// The answer is written through a shared pointer, which keeps its target alive as long as the
// coroutine frame exists, even if the caller has already returned.
Task readCounters(SerialEventRouter router, std::shared_ptr<RouterDiagnostics> counters) {
    auto request = router.diagnosticsSnapshot();
    *counters = co_await request;
}

Task readActive(SerialEventRouter router, std::shared_ptr<std::optional<HUDEvent>> active) {
    auto request = router.activeEvent();
    *active = co_await request;
}

Task updatePolicyTask(SerialEventRouter router, PresentationPolicy policy, std::uint64_t revision) {
    auto request = router.updatePolicy(std::move(policy), revision);
    co_await request;
}

}  // namespace

std::string readFile(const std::filesystem::path& file) {
    return LocalFileSystemClient().read(file).bytes;
}

AppEnvironmentHarness::AppEnvironmentHarness() : AppEnvironmentHarness(Options{}) {}

AppEnvironmentHarness::AppEnvironmentHarness(Options options) {
    qtApplication();
    appearance->version = {
        options.desktopShowsVolumePopup ? SystemTransientPresentationPolicy::firstSimulatedVersionWithVolumePopup : 15,
        0, 0};
    // The handler holds its own reference to the log instead of `this`, so it stays valid however
    // long the fake lives.
    appearance->onObserverRemoved = [record = log] { record->push_back("appearance stopped"); };
    // The writes of the program's own files, not those of the simulated Focus store beneath its folder.
    const auto files = std::make_shared<RecordingFileSystemClient>();
    // The folder is computed once, when the handler is made, and then only compared. Direct
    // children alone count: settings.json in the folder is logged as "write settings.json", a file
    // in a subfolder is not.
    files->onWrite = [record = log, folder = directory()](const std::filesystem::path& file) {
        if (file.parent_path() == folder) record->push_back("write " + file.filename().string());
    };
    fileWriter = std::make_shared<BackgroundFileWriter>(files, clock);
    if (!options.settingsFile.empty()) {
        // QTemporaryDir creates only its own folder and std::ofstream creates no missing parents,
        // so the folder beneath it has to be made first.
        std::filesystem::create_directories(directory());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the environment is created.
        std::ofstream(directory() / "settings.json") << options.settingsFile;
    }
    auto clients = std::make_shared<ClientSet>(ClientContext{.system = simulatedSystem,
                                                             .simulatedRun = true,
                                                             .mainExecutor = executor,
                                                             .timeSource = clock,
                                                             .files = files,
                                                             .fileWriter = fileWriter,
                                                             .stateDirectory = directory()});
    clients->handIn<SystemAppearanceClient>(appearance, "fake");
    clients->handIn<ClipboardWriter>(clipboard, "recording");
    clients->handIn<WorkspaceClient>(workspace, "recording");
    clients->handIn<SleepWakeClient>(sleepWake, "fake");
    clients->handIn<WorkspaceEventsClient>(workspaceEvents, "fake");
    clients->handIn<PowerClient>(power, "fake");
    clients->handIn<AudioOutputClient>(audio, "recording");
    clients->handIn<SoundCueClient>(soundCues, "recording");
    if (options.handIns) options.handIns(*clients);
    // The client set is moved in, while the clocks, the executor and the file writer stay shared
    // with the harness, which is how a test goes on steering them.
    environment = AppEnvironment::create(
        AppEnvironmentPlatform{
            .timeSource = clock,
            .settingsSaveClock = saveClock,
            .wallClock = wallClock,
            .mainExecutor = executor,
            .storage = {.settingsFolder = directory(),
                        .timerFolder = directory(),
                        .defaultsFile = directory() / "defaults.conf",
                        .stateFolder = directory()},
            .files = files,
            .fileWriter = fileWriter,
            .programLocation = std::move(options.programLocation),
            .safeModeRequested = options.safeMode,
            .clients = std::move(clients),
        },
        options.components ? options.components(log) : productionComponents());
}

AppEnvironmentHarness::~AppEnvironmentHarness() {
    // The environment is let go while the executor, the clocks and the fakes still exist. The run
    // after it carries out what the teardown queued, which plain member destruction would leave
    // undone.
    environment.reset();
    executor->runUntilIdle();
}

std::filesystem::path AppEnvironmentHarness::directory() const {
    return std::filesystem::path(folder.path().toStdString()) / "Nimbrel";
}

void AppEnvironmentHarness::waitForWrites() {
    // The deadline is in real time because the writes are made on real threads. A write that never
    // ends fails the test after a minute instead of hanging it.
    EXPECT_TRUE(fileWriter->waitUntilWritten(std::chrono::steady_clock::now() + std::chrono::minutes(1)));
}

// Filters on the prefix that the write handler adds: {"write settings.json", "appearance stopped"}
// becomes {"appearance stopped"}. The remaining calls keep their order.
Calls withoutWrites(const Calls& calls) {
    Calls others;
    std::ranges::copy_if(calls, std::back_inserter(others),
                         [](const std::string& call) { return !call.starts_with("write "); });
    return others;
}

void AppEnvironmentHarness::run() {
    executor->runUntilIdle();
}

void AppEnvironmentHarness::advance(Duration delta) {
    // Work already queued runs first, at the old time, so that whatever it schedules is measured
    // from before the step. The second run handles what the moved clocks made due.
    run();
    clock->advance(delta);
    saveClock->advance(delta);
    wallClock->advance(delta);
    run();
}

void AppEnvironmentHarness::startAndSettle() {
    environment->start();
    run();
}

void AppEnvironmentHarness::edit(const SettingsStore::Change& change) {
    environment->settings().update(change);
}

HUDStore& AppEnvironmentHarness::store() {
    return environment->store();
}

HUDMode::Kind AppEnvironmentHarness::mode() {
    return store().mode().value().kind();
}

const std::optional<HUDEvent>& AppEnvironmentHarness::activeEvent() {
    return store().activeEvent().value();
}

void AppEnvironmentHarness::submit(HUDEvent event) {
    spawn(submitTask(environment->router(), std::move(event))).detach();
    run();
}

RouterDiagnostics AppEnvironmentHarness::routerCounters() {
    // Starts out value-initialised, so that is what the caller gets if the request has not
    // finished when the executor falls idle.
    auto counters = std::make_shared<RouterDiagnostics>();
    spawn(readCounters(environment->router(), counters)).detach();
    run();
    return *counters;
}

// An empty result means that the router has no active event or that the request had not finished
// after run().
std::optional<HUDEvent> AppEnvironmentHarness::routerActiveEvent() {
    auto active = std::make_shared<std::optional<HUDEvent>>();
    spawn(readActive(environment->router(), active)).detach();
    run();
    return *active;
}

bool AppEnvironmentHarness::routerHasActiveEvent() {
    return routerActiveEvent().has_value();
}

void AppEnvironmentHarness::updateRouterPolicy(PresentationPolicy policy, std::uint64_t revision) {
    spawn(updatePolicyTask(environment->router(), std::move(policy), revision)).detach();
    run();
}

// A fresh id keeps two volume events distinct. The creation time is read from the manual clock, so
// advance() is what ages the event towards its 5 seconds.
HUDEvent AppEnvironmentHarness::volumeEvent() const {
    return EventBuilder{.id = Uuid::random(),
                        .createdAt = clock->now(),
                        .peekDuration = Duration::milliseconds(1600),
                        .staleAfter = Duration::seconds(5)}
        .build();
}

}  // namespace nimbrel::testing_support
