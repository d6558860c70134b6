#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>

#include "app/shell/InstanceChannel.h"
#include "app/shell/RunningCopy.h"
#include "app/shell/ShutdownLimits.h"
#include "core/concurrency/Task.h"
#include "core/time/Duration.h"
#include "core/time/TimeSource.h"
#include "platform/files/FileLock.h"

namespace nimbrel {

// The application's launch and termination: applies the single-instance rule once the event loop
// runs, then starts the running system; ends it when the application quits. Lives on the main thread
// for the whole run.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // Each hook may be left empty.
    struct Hooks {
        // Builds and starts the running system. Called at most once, when launch proceeds.
        std::function<void()> start;
        // Orderly shutdown, called when the application quits after `start` ran.
        std::function<void()> shutdown;
        // Another copy asked this one to come forward (the reopen of a running application).
        std::function<void()> reopen;
    };

    // What the command line asked this launch to play. The person's own copy (`none`; a run without a
    // display plays the demo on its own, as such a copy) follows the single-instance rule. The demo or a
    // scenario asked for leaves every running copy as it is: it would share the island's place at the top
    // of the screen, the hot key and the tray with a copy that runs, and must not end the person's copy;
    // where one runs, it says so and ends with `alreadyRunningStatus`.
    enum class RequestedPlay { none, demo, scenario };

    // The status of a launch asked to play the demo or a scenario that ended because a copy runs.
    static constexpr int alreadyRunningStatus = 1;

    // `instanceDirectory` holds the running copies' sockets and the launch lock (nothing where the user
    // has no runtime folder: the copy runs without the rule and without a socket); `clock` is the
    // continuous clock that the waits for the lock and for older copies sleep on, and must outlive
    // the delegate.
    AppDelegate(std::optional<std::filesystem::path> instanceDirectory, TimeSource& clock, Hooks hooks,
                RequestedPlay requestedPlay = RequestedPlay::none, QObject* parent = nullptr);

    // How long a copy that asked older ones to quit waits for their ends, their last writes included.
    static constexpr Duration handOverTimeout = Duration::seconds(ShutdownLimits::handOver.count());
    // How long a launch waits for another launch to finish its check before it runs without the rule:
    // longer than a check (a copy still starting answers once it has started) and the wait for older
    // copies take together.
    static constexpr Duration launchLockTimeout = Duration::seconds(RunningCopy::activationPatience.count()) +
                                                  handOverTimeout + Duration::seconds(3);

    // Runs the single-instance rule under the launch lock, which one launching copy of the user holds
    // at a time, from its check until it listens (the wait for older copies included): this copy
    // quits, saying on standard error which copy runs and what comes of the launch, or starts at once,
    // or starts once the older copies are gone (`handOverTimeout` at most).
    // The lock is tried every 50 ms for at most `launchLockTimeout`; after that the copy applies the
    // rule without it. The event loop keeps running throughout.
    void applicationDidFinishLaunching();
    // Begins this copy's end, once: the instance channel refuses to bring the copy forward from now on
    // (a newcomer waits for the end and runs), and the running system is shut down. The end that follows
    // a lost display may come while a quit is under way.
    void applicationWillTerminate();
    // Closes this copy's instance socket and its connections, for an end that skips the teardown, once
    // its last writes are made: later launches no longer find the copy, and those waiting for its end
    // see it.
    void stopListening();
    // True in every case; reopens only when the system is running and its end has not begun.
    bool applicationShouldHandleReopen();

    bool isRunning() const { return running_; }

private:
    void launchLockWaitEnded(bool taken);
    void applyRule();
    void proceed();
    void startRunningSystem();

    std::optional<std::filesystem::path> instanceDirectory_;
    TimeSource& clock_;
    Hooks hooks_;
    RequestedPlay requestedPlay_;
    std::optional<FileLock> launchLock_;
    std::unique_ptr<InstanceChannel> channel_;
    TaskHandle lockWait_;
    TaskHandle takeover_;
    bool running_ = false;
    bool terminating_ = false;
};

}  // namespace nimbrel
