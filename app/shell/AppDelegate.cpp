#include "app/shell/AppDelegate.h"

#include <memory>
#include <utility>

#include <QCoreApplication>

#include "app/shell/InstanceProtocol.h"
#include "platform/AppLogger.h"
#include "platform/StartSteps.h"
#include "platform/unix/TerminationSignalNotifier.h"

namespace nimbrel {

AppDelegate::AppDelegate(std::optional<std::filesystem::path> instanceDirectory, TimeSource& clock, Hooks hooks,
                         RequestedPlay requestedPlay, QObject* parent)
    : QObject(parent),
      instanceDirectory_(std::move(instanceDirectory)),
      clock_(clock),
      hooks_(std::move(hooks)),
      requestedPlay_(requestedPlay) {}

void AppDelegate::applicationDidFinishLaunching() {
    StartSteps::mark("event loop running");
    if (!instanceDirectory_) {
        // Never a folder relative to wherever the program was started from.
        AppLogger::app().error(QStringLiteral(
            "no private runtime folder for the instance sockets ($XDG_RUNTIME_DIR unset or unusable, and the "
            "temporary folder's fallback not this user's); single-instance rule skipped, no instance socket"));
        startRunningSystem();
        return;
    }
    launch_ = std::make_unique<SingleInstanceLaunch>(*instanceDirectory_, clock_, requestedPlay_,
                                                     SingleInstanceLaunch::Outcome{
                                                         .proceed = [this] { proceed(); },
                                                         .quit = [](int status) { QCoreApplication::exit(status); },
                                                     });
    launch_->begin();
}

void AppDelegate::proceed() {
    // A quit signal ends this copy from its arrival on, also while the main thread has not served it yet.
    channel_ = std::make_unique<InstanceChannel>(*instanceDirectory_, InstanceProtocol::ownBuild(),
                                                 InstanceChannelLimits{}, TerminationSignalNotifier::requestNotice());
    launch_->listening();
    if (!channel_->isListening()) {
        AppLogger::app().error(QStringLiteral("instance socket unavailable; later launches will not find this copy"));
    }
    connect(channel_.get(), &InstanceChannel::terminationRequested, qApp, &QCoreApplication::quit);
    connect(channel_.get(), &InstanceChannel::activationRequested, this, [this] { applicationShouldHandleReopen(); });
    startRunningSystem();
    // The main thread goes back to its event loop, where it serves a request to come forward as it comes.
    channel_->markStarted();
}

void AppDelegate::startRunningSystem() {
    running_ = true;
    StartSteps::mark("single-instance rule applied");
    if (hooks_.start) {
        hooks_.start();
    }
}

void AppDelegate::applicationWillTerminate() {
    if (terminating_) {
        return;
    }
    terminating_ = true;
    // A newcomer from now on waits for this end rather than yield to a copy that goes.
    if (channel_) {
        channel_->markEnding();
    }
    if (running_ && hooks_.shutdown) {
        hooks_.shutdown();
    }
}

void AppDelegate::stopListening() {
    channel_.reset();
}

bool AppDelegate::applicationShouldHandleReopen() {
    if (running_ && !terminating_ && hooks_.reopen) {
        AppLogger::app().notice(QStringLiteral("coming forward for another launch"));
        hooks_.reopen();
    }
    return true;
}

}  // namespace nimbrel
