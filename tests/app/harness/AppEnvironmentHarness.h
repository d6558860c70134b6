#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "app/shell/AppEnvironment.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/HUDEvent.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/support/FakePowerClient.h"
#include "tests/support/FakeSleepWakeClient.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/FakeWorkspaceEventsClient.h"
#include "tests/support/RecordingAudioOutputClient.h"
#include "tests/support/RecordingClipboard.h"
#include "tests/support/RecordingSoundCueClient.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel::testing_support {

// Calls in the order they were made.
using Calls = std::vector<std::string>;

// The order in which the observed components were reached, shared by the recording fakes: written on
// the main thread and on the threads that write the program's files.
class CallLog {
public:
    void push_back(std::string call) {
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    void clear() {
        const std::lock_guard lock(mutex_);
        calls_.clear();
    }
    Calls calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    Calls calls_;
};

std::string readFile(const std::filesystem::path& file);

// One composition root on a manual clock, a hand-run executor and a temporary folder. Time moves only
// through advance(), which also runs the main thread's work. The clients the tests inspect are fakes
// handed in below; every other client comes from its facility's chooser on a simulated run over
// `simulatedSystem`, as in a demo.
struct AppEnvironmentHarness {
    struct Options {
        // Whether the simulated system stands for a desktop with its own volume popup.
        bool desktopShowsVolumePopup = false;
        bool safeMode = false;
        ProgramLocation programLocation{"/work/build/app/nimbrel", false, "/work/build/app/nimbrel"};
        // Written to "settings.json" before the environment is built, when not empty.
        std::string settingsFile{};
        // What the environment is built of, given the call log (the program's own list unless a test
        // gives another).
        std::function<ComponentList(const std::shared_ptr<CallLog>& log)> components{};
        // Hands the test's own clients to the set, beside the harness's fakes, before anything obtains one.
        std::function<void(ClientSet& clients)> handIns{};
    };

    AppEnvironmentHarness();
    explicit AppEnvironmentHarness(Options options);
    ~AppEnvironmentHarness();
    AppEnvironmentHarness(const AppEnvironmentHarness&) = delete;
    AppEnvironmentHarness& operator=(const AppEnvironmentHarness&) = delete;

    std::filesystem::path directory() const;

    void run();
    // Moves the program's clocks (the settings save clock and the wall clock with it) and runs what
    // became due.
    void advance(Duration delta);
    void startAndSettle();
    void edit(const SettingsStore::Change& change);
    // Waits until the file writes asked so far are made.
    void waitForWrites();

    HUDStore& store();
    // What a component provided; the test fails with an exception when nothing was.
    template <typename T>
    T& provided() {
        return *environment->registry().require<T>();
    }
    HUDMode::Kind mode();
    const std::optional<HUDEvent>& activeEvent();

    // Sends the event straight to the router and runs the main thread's work.
    void submit(HUDEvent event);
    RouterDiagnostics routerCounters();
    std::optional<HUDEvent> routerActiveEvent();
    bool routerHasActiveEvent();
    // Hands the router a policy directly, as an overtaken hand-over arriving late would.
    void updateRouterPolicy(PresentationPolicy policy, std::uint64_t revision);

    HUDEvent volumeEvent() const;

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    QTemporaryDir folder;
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>();
    std::shared_ptr<ManualTimeSource> saveClock = std::make_shared<ManualTimeSource>();
    std::shared_ptr<ManualWallClock> wallClock = std::make_shared<ManualWallClock>();
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    // The system of every client not handed in: its players answer the media source's scripts, and no
    // display has a camera housing unless a test puts one there.
    SimulatedSystem simulatedSystem;
    std::shared_ptr<FakeSystemAppearance> appearance = std::make_shared<FakeSystemAppearance>();
    std::shared_ptr<FakePowerClient> power = std::make_shared<FakePowerClient>();
    std::shared_ptr<FakeSleepWakeClient> sleepWake = std::make_shared<FakeSleepWakeClient>();
    std::shared_ptr<RecordingClipboard> clipboard = std::make_shared<RecordingClipboard>();
    std::shared_ptr<RecordingAudioOutputClient> audio = std::make_shared<RecordingAudioOutputClient>();
    std::shared_ptr<RecordingWorkspaceClient> workspace = std::make_shared<RecordingWorkspaceClient>();
    std::shared_ptr<FakeWorkspaceEventsClient> workspaceEvents = std::make_shared<FakeWorkspaceEventsClient>();
    std::shared_ptr<RecordingSoundCueClient> soundCues = std::make_shared<RecordingSoundCueClient>();
    // The program's file writer, over the recording file system that logs each write ("write <file>").
    std::shared_ptr<BackgroundFileWriter> fileWriter;
    std::shared_ptr<AppEnvironment> environment;
};

// The calls without the file writes, which the file writer makes on its own thread.
Calls withoutWrites(const Calls& calls);

}  // namespace nimbrel::testing_support
