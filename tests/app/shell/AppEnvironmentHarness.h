/*
 * Builds the whole program environment around fakes, recorders and simulated systems, and keeps
 * hold of the same client objects so that a test can change what the program sees and read what it
 * did. A test chooses its options, adjusts the clients, starts the environment, acts, and then
 * lets queued work run before checking. Work posted to the shared executor waits for run() or a
 * helper that calls it. Questions to the router go through detached coroutines, which leave their
 * answers in shared storage for the helper to return.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "app/components/ProductionComponents.h"
#include "app/shell/AppEnvironment.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/HUDEvent.h"
#include "core/events/MessageContent.h"
#include "core/events/VolumeContent.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/LocalFileSystemClient.h"
#include "platform/simulated/SimulatedAppleScriptEngine.h"
#include "platform/simulated/SimulatedDisplayNotches.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/FakeFocusClients.h"
#include "tests/support/FakeNetworkPathClient.h"
#include "tests/support/FakePointerClient.h"
#include "tests/support/FakePowerClient.h"
#include "tests/support/FakeSleepWakeClient.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/FakeWorkspaceEventsClient.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingAnnouncer.h"
#include "tests/support/RecordingAudioOutputClient.h"
#include "tests/support/RecordingClipboard.h"
#include "tests/support/RecordingFileSystemClient.h"
#include "tests/support/RecordingOverlayPanelClient.h"
#include "tests/support/RecordingSoundCueClient.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel::testing_support {

// The order in which the observed components were reached, shared by the recording fakes.
using CallLog = std::vector<std::string>;

// Reads through the program's own local file client, apart from the recording one, so looking at a
// file adds nothing to the call log.
inline std::string readFile(const std::filesystem::path& file) {
    return LocalFileSystemClient().read(file).bytes;
}

// One composition root on a manual clock, a hand-run executor and a temporary folder. Time moves only
// through advance(), which also runs the main thread's work.
struct AppEnvironmentHarness {
    // What has to be settled before the environment exists; everything else can be changed later
    // through the members.
    struct Options {
        // Becomes the major part of the version that the fake appearance reports, so 15 reads as
        // 15.0.0.
        int macOSMajorVersion = 15;
        bool safeMode = false;
        // By default a build tree's executable that is not installed; tests of installed behaviour
        // pass their own location.
        ProgramLocation programLocation{"/work/build/app/nimbrel", false};
        // Written to "settings.json" before the environment is built, when not empty.
        std::string settingsFile{};
        // What the environment is built of, given the call log.
        std::function<ComponentList(const std::shared_ptr<CallLog>& log)> components =
            [](const std::shared_ptr<CallLog>&) { return productionComponents(); };
    };

    AppEnvironmentHarness() : AppEnvironmentHarness(Options{}) {}
    // The member initialisers have already made every client, so the body only configures them and
    // hands them over. The Qt application comes first, ahead of the environment and its Qt-based
    // parts.
    explicit AppEnvironmentHarness(Options options) {
        qtApplication();
        appearance->version = {options.macOSMajorVersion, 0, 0};
        // The callback holds its own share of the log instead of the harness, so it stays valid
        // whenever the observer is removed.
        appearance->onObserverRemoved = [record = log] { record->push_back("appearance stopped"); };
        // Logs the bare file name, so a save of the settings appears as "write settings.json"
        // whatever the temporary folder is called.
        const auto files = std::make_shared<RecordingFileSystemClient>();
        files->onWrite = [record = log](const std::filesystem::path& file) {
            record->push_back("write " + file.filename().string());
        };
        // The stream does not create missing folders, so the storage folder is made first. The
        // temporary stream closes at the end of its statement, which puts the text on disk before
        // the environment is created.
        if (!options.settingsFile.empty()) {
            std::filesystem::create_directories(directory());
            std::ofstream(directory() / "settings.json") << options.settingsFile;
        }
        // The shared pointers passed here are the harness's members, so a change that a test makes
        // to a fake is what the program sees next. The component list gets the same log, which
        // lets components and clients record into one sequence.
        environment = AppEnvironment::create(
            AppEnvironmentPlatform{
                .timeSource = clock,
                .settingsSaveClock = saveClock,
                .wallClock = wallClock,
                .mainExecutor = executor,
                .storageDirectory = directory(),
                .files = files,
                .systemAppearance = appearance,
                .clipboard = clipboard,
                .workspace = workspace,
                .sleepWake = sleepWake,
                .workspaceEvents = workspaceEvents,
                .focusStatus = std::make_shared<FakeFocusStatus>(),
                .focusStore = std::make_shared<FakeFocusStore>(directory() / "home"),
                .power = power,
                .networkPath = network,
                .audioOutput = audio,
                .audioOutputBackend = "recording",
                .mediaPlayers = {.players = AppleScriptEngineFactory(
                                     [this](MediaProviderID) -> std::shared_ptr<AppleScriptEngine> {
                                         // Each engine reads the one `players` state and uses the
                                         // program's clock and executor. The factory captures
                                         // `this`, so the harness must stay at its address for as
                                         // long as the environment can ask for engines.
                                         return std::make_shared<SimulatedAppleScriptEngine>(players, *clock, executor);
                                     }),
                                 .name = "simulated"},
                .soundCues = soundCues,
                .overlayPanels = panels,
                .pointer = pointer,
                .displayNotches = std::make_shared<SimulatedDisplayNotches>(simulatedSystem, executor),
                .scrollDevices = nullptr,
                .announcer = announcer,
                .programLocation = std::move(options.programLocation),
                .safeModeRequested = options.safeMode,
            },
            options.components(log));
    }

    // Lets go of the environment while its clients and simulated systems still exist, then runs
    // what the teardown left queued. Left to the members' own destruction, that work would never
    // be run by the harness.
    ~AppEnvironmentHarness() {
        environment.reset();
        executor->runUntilIdle();
    }

    // A subfolder that the temporary folder does not contain by itself; whoever writes there first
    // has to create it.
    std::filesystem::path directory() const { return std::filesystem::path(folder.path().toStdString()) / "Nimbrel"; }

    void run() { executor->runUntilIdle(); }
    // Moves the program's clocks (the settings save clock and the wall clock with it) and runs what
    // became due.
    void advance(Duration delta) {
        // Finishes work queued at the present instant before time moves. An event submitted just
        // before advance(3 s) is thus handled at the old time and not three seconds late. The
        // clocks then jump by the whole step, so work in the second run() sees only the final
        // instant.
        run();
        clock->advance(delta);
        saveClock->advance(delta);
        wallClock->advance(delta);
        run();
    }

    // Leaves no queued start-up work behind. A test that examines the state between the two steps
    // calls start() itself.
    void startAndSettle() {
        environment->start();
        run();
    }

    // Does not run the executor, so effects that the change queues wait for the next run() or
    // advance(). It may also be used before the start.
    void edit(const SettingsStore::Change& change) { environment->settings().update(change); }

    HUDStore& store() { return environment->store(); }
    // What a component provided; the test fails with an exception when nothing was.
    template <typename T>
    T& provided() {
        return *environment->registry().require<T>();
    }
    // Gives the kind alone; a test that cares which event is peeking compares the store's full
    // mode.
    HUDMode::Kind mode() { return store().mode().value().kind(); }
    // A reference to the store's current value, so copy the event if it is needed after more work
    // has run.
    const std::optional<HUDEvent>& activeEvent() { return store().activeEvent().value(); }

    // Sends the event straight to the router and runs the main thread's work.
    void submit(HUDEvent event) {
        // Goes around the program's event sources. The coroutine is detached, and the run() below
        // is what carries it through.
        spawn(submitTask(environment->router(), std::move(event))).detach();
        run();
    }
    // Returns a copy taken at this moment, so tests can compare counters from before and after.
    // The storage is shared with the detached coroutine, which can then write to it even if it
    // outlives this call; without a reply the counters would keep their default values.
    RouterDiagnostics routerCounters() {
        auto counters = std::make_shared<RouterDiagnostics>();
        spawn(readCounters(environment->router(), counters)).detach();
        run();
        return *counters;
    }
    // The router's own view, to be held against the store's activeEvent(). Empty means that the
    // router has no active event.
    std::optional<HUDEvent> routerActiveEvent() {
        auto active = std::make_shared<std::optional<HUDEvent>>();
        spawn(readActive(environment->router(), active)).detach();
        run();
        return *active;
    }
    // Asking also runs the executor, so this can move the program forward and is no passive look.
    bool routerHasActiveEvent() { return routerActiveEvent().has_value(); }
    // Hands the router a policy directly, as an overtaken hand-over arriving late would.
    void updateRouterPolicy(PresentationPolicy policy, std::uint64_t revision) {
        // The revision is the caller's choice. After a shutdown a test passes an older one with
        // the default policy and expects the island to stay off.
        spawn(updatePolicyTask(environment->router(), std::move(policy), revision)).detach();
        run();
    }

    // Each call makes a new id and stamps the current manual time, so build the event when it is
    // to be sent: one kept for 5 s before submission has already used up its staleAfter.
    HUDEvent volumeEvent() const {
        return EventBuilder{.id = Uuid::random(),
                            .createdAt = clock->now(),
                            .peekDuration = Duration::milliseconds(1600),
                            .staleAfter = Duration::seconds(5)}
            .build();
    }

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    // Removed with its contents when the harness goes; declared before the environment, it is
    // still there while that is torn down.
    QTemporaryDir folder;
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>();
    // Apart from `clock`, so a test could move the saving of settings alone; advance() keeps the
    // two in step.
    std::shared_ptr<ManualTimeSource> saveClock = std::make_shared<ManualTimeSource>();
    std::shared_ptr<ManualWallClock> wallClock = std::make_shared<ManualWallClock>();
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<FakeSystemAppearance> appearance = std::make_shared<FakeSystemAppearance>();
    std::shared_ptr<FakePowerClient> power = std::make_shared<FakePowerClient>();
    std::shared_ptr<FakeSleepWakeClient> sleepWake = std::make_shared<FakeSleepWakeClient>();
    std::shared_ptr<FakeNetworkPathClient> network = std::make_shared<FakeNetworkPathClient>();
    std::shared_ptr<RecordingClipboard> clipboard = std::make_shared<RecordingClipboard>();
    std::shared_ptr<RecordingAudioOutputClient> audio = std::make_shared<RecordingAudioOutputClient>();
    std::shared_ptr<RecordingWorkspaceClient> workspace = std::make_shared<RecordingWorkspaceClient>();
    std::shared_ptr<FakeWorkspaceEventsClient> workspaceEvents = std::make_shared<FakeWorkspaceEventsClient>();
    // The players the media source's scripts reach (the simulated engine answers from its players section).
    SimulatedSystem players;
    std::shared_ptr<RecordingSoundCueClient> soundCues = std::make_shared<RecordingSoundCueClient>();
    std::shared_ptr<RecordingOverlayPanelClient> panels = std::make_shared<RecordingOverlayPanelClient>();
    std::shared_ptr<FakePointerClient> pointer = std::make_shared<FakePointerClient>();
    std::shared_ptr<RecordingAnnouncer> announcer = std::make_shared<RecordingAnnouncer>();
    // Where the displays' camera housings come from (none unless a test puts one there).
    SimulatedSystem simulatedSystem;
    std::shared_ptr<AppEnvironment> environment;

private:
    // This and the coroutines below are static and take their arguments by value: the values live
    // in the coroutine's own frame, so a detached task never refers to the harness or to a
    // caller's finished locals.
    static Task submitTask(SerialEventRouter router, HUDEvent event) {
        auto request = router.submit(std::move(event));
        co_await request;
    }
    static Task readCounters(SerialEventRouter router, std::shared_ptr<RouterDiagnostics> counters) {
        auto request = router.diagnosticsSnapshot();
        *counters = co_await request;
    }
    static Task readActive(SerialEventRouter router, std::shared_ptr<std::optional<HUDEvent>> active) {
        auto request = router.activeEvent();
        *active = co_await request;
    }
    static Task updatePolicyTask(SerialEventRouter router, PresentationPolicy policy, std::uint64_t revision) {
        auto request = router.updatePolicy(std::move(policy), revision);
        co_await request;
    }
};

}  // namespace nimbrel::testing_support
