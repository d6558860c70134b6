#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>

#include "app/shell/InstanceChannel.h"
#include "app/shell/SingleInstanceLaunch.h"
#include "core/time/TimeSource.h"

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

    using RequestedPlay = SingleInstanceLaunch::RequestedPlay;

    // `instanceDirectory` holds the running copies' sockets and the launch lock (nothing where the user
    // has no runtime folder: the copy runs without the rule and without a socket); `clock` is the
    // continuous clock that the waits for the lock and for older copies sleep on, and must outlive
    // the delegate.
    AppDelegate(std::optional<std::filesystem::path> instanceDirectory, TimeSource& clock, Hooks hooks,
                RequestedPlay requestedPlay = RequestedPlay::none, QObject* parent = nullptr);

    // Applies the single-instance rule (`SingleInstanceLaunch`): this copy quits, or starts at once, or
    // starts once the older copies are gone. The event loop keeps running throughout.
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
    void proceed();
    void startRunningSystem();

    std::optional<std::filesystem::path> instanceDirectory_;
    TimeSource& clock_;
    Hooks hooks_;
    RequestedPlay requestedPlay_;
    std::unique_ptr<SingleInstanceLaunch> launch_;
    std::unique_ptr<InstanceChannel> channel_;
    bool running_ = false;
    bool terminating_ = false;
};

}  // namespace nimbrel
