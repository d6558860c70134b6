#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include <QObject>

#include "app/shell/InstanceChannel.h"
#include "core/concurrency/Task.h"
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

    // `instanceDirectory` holds the running copies' sockets; `clock` is the continuous clock that the
    // wait for older copies sleeps on, and must outlive the delegate.
    AppDelegate(std::filesystem::path instanceDirectory, TimeSource& clock, Hooks hooks, QObject* parent = nullptr);

    // Runs the single-instance rule: this copy quits, or starts at once, or starts once the older
    // copies are gone (2 s at most) while the event loop keeps running.
    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    // True in every case; reopens only when the system is running.
    bool applicationShouldHandleReopen();

    bool isRunning() const { return running_; }

private:
    void proceed();

    std::filesystem::path instanceDirectory_;
    TimeSource& clock_;
    Hooks hooks_;
    std::unique_ptr<InstanceChannel> channel_;
    TaskHandle takeover_;
    bool running_ = false;
};

}  // namespace nimbrel
