#include "app/shell/AppDelegate.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include <QCoreApplication>

#include "app/shell/BrandConfig.h"
#include "app/shell/InstanceProtocol.h"
#include "app/shell/SingleInstanceCoordinator.h"
#include "platform/AppLogger.h"
#include "platform/StartSteps.h"
#include "platform/unix/TerminationSignalNotifier.h"

namespace nimbrel {

namespace {

QString ownBuildText() {
    return QString::fromStdString(BrandConfig::build());
}

}  // namespace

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
    const QString folder = AppLogger::privateValue(QString::fromStdString(instanceDirectory_->string()));
    if (!InstanceProtocol::preparePrivateDirectory(*instanceDirectory_)) {
        AppLogger::app().error(
            QStringLiteral("instance folder %1 is not private; single-instance rule skipped").arg(folder));
        proceed();
        return;
    }
    launchLock_ = FileLock::open(InstanceProtocol::launchLockPath(*instanceDirectory_));
    if (!launchLock_) {
        AppLogger::app().error(
            QStringLiteral("launch lock in %1 cannot be opened; single-instance rule skipped").arg(folder));
        proceed();
        return;
    }
    lockWait_ =
        spawn(SingleInstanceCoordinator::recheckUntil([this] { return launchLock_->tryLock(); }, launchLockTimeout,
                                                      clock_, [this](bool taken) { launchLockWaitEnded(taken); }));
}

// Without the lock the rule still holds against every copy that already listens; only a launch checking
// at the same moment may be missed.
void AppDelegate::launchLockWaitEnded(bool taken) {
    if (!taken) {
        AppLogger::app().error(
            QStringLiteral("launch lock held by another launch for %1 s; single-instance rule applied without it")
                .arg(launchLockTimeout.wholeSeconds()));
    }
    applyRule();
}

void AppDelegate::applyRule() {
    auto verdict = SingleInstanceCoordinator::coordinate(*instanceDirectory_, ownBuildText(),
                                                         requestedPlay_ != RequestedPlay::none);
    if (verdict.kind != SingleInstanceVerdict::Kind::proceed) {
        launchLock_.reset();
        const std::string running = "nimbrel: Nimbrel is already running (process " +
                                    std::to_string(verdict.runningCopy) + "); ";
        if (verdict.kind == SingleInstanceVerdict::Kind::yield) {
            std::fprintf(stderr, "%sits Settings window opens.\n", running.c_str());
            QCoreApplication::quit();
            return;
        }
        const char* const played = requestedPlay_ == RequestedPlay::demo ? "demo" : "scenario";
        std::fprintf(stderr,
                     "%squit it to play the %s here: the two would share the island's place, the hot key and the "
                     "tray. The running copy is left as it is.\n",
                     running.c_str(), played);
        QCoreApplication::exit(alreadyRunningStatus);
        return;
    }
    if (verdict.awaited.empty()) {
        proceed();
        return;
    }
    auto copies = std::make_shared<std::vector<std::unique_ptr<RunningCopy>>>(std::move(verdict.awaited));
    auto allTerminated = [copies] {
        return std::ranges::all_of(*copies, [](const auto& copy) { return copy->isTerminated(); });
    };
    takeover_ = spawn(
        SingleInstanceCoordinator::waitForTermination(allTerminated, handOverTimeout, clock_, [this] { proceed(); }));
}

void AppDelegate::proceed() {
    // A quit signal ends this copy from its arrival on, also while the main thread has not served it yet.
    channel_ = std::make_unique<InstanceChannel>(*instanceDirectory_, ownBuildText(), InstanceChannelLimits{},
                                                 TerminationSignalNotifier::requestNotice());
    // Later launches find this copy from here on.
    launchLock_.reset();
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
        hooks_.reopen();
    }
    return true;
}

}  // namespace nimbrel
