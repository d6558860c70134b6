/*
 * Passes a user's update check to a driver and turns the driver's events into one observable
 * state. A check goes through the stop flag, the presentation test, the making of the driver and
 * the driver's own readiness, and ends early at the first that says no. Events come back through a
 * handler that holds the installer weakly, and receive maps them to states. Once stopped, the
 * installer accepts neither checks nor events.
 */
#include "app/updates/AppUpdateInstaller.h"

namespace nimbrel {

namespace {

using Kind = AppUpdateInstallerState::Kind;
using EventKind = AppUpdateDriverEvent::Kind;

}  // namespace

AppUpdateInstaller::AppUpdateInstaller(std::optional<AppUpdateConfiguration> configuration,
                                       std::function<bool()> mayPresent, DriverFactory makeDriver)
    : mayPresentUI(std::move(mayPresent)),
      configuration_(std::move(configuration)),
      makeDriver_(std::move(makeDriver)) {}

AppUpdateInstaller::~AppUpdateInstaller() {
    if (driver_) {
        // The handler is taken away before the stop, so an event sent while stopping does not
        // reach a half-destroyed installer.
        driver_->setOnEvent({});
        driver_->stop();
    }
}

AppUpdateDriver::EventHandler AppUpdateInstaller::eventHandler() {
    return [self = lifetime_.weak()](const AppUpdateDriverEvent& event) {
        if (AppUpdateInstaller* const installer = self.get()) installer->receive(event);
    };
}

bool AppUpdateInstaller::checkForUpdates() {
    if (stopped_) return false;
    // An empty mayPresentUI counts as a no.
    if (!mayPresentUI || !mayPresentUI()) {
        state_.set(AppUpdateInstallerState::of(Kind::desktopUnavailable));
        return false;
    }
    if (!driver_) {
        if (!configuration_ || !makeDriver_) {
            state_.set(AppUpdateInstallerState::failedWith(AppUpdateFailure::configuration));
            return false;
        }
        std::unique_ptr<AppUpdateDriver> driver = makeDriver_(*configuration_);
        // The handler is in place before the start, so events sent during it are received.
        driver->setOnEvent(eventHandler());
        if (!driver->start()) {
            // A driver that fails to start is shut down and not kept in driver_, so the next check
            // makes a new one.
            driver->setOnEvent({});
            driver->stop();
            state_.set(AppUpdateInstallerState::failedWith(AppUpdateFailure::configuration));
            return false;
        }
        driver_ = std::move(driver);
    }
    canCheckForUpdates_.set(driver_->canCheckForUpdates());
    // A driver that is not ready ends the check here with the state untouched.
    if (!canCheckForUpdates_.value()) return false;
    // Set before the driver is called, so that events it sends during the call are not
    // overwritten. A download under way keeps its state, while idle or failed becomes checking.
    if (!state_.value().isUnderWay()) state_.set(AppUpdateInstallerState::of(Kind::checking));
    driver_->checkForUpdates();
    canCheckForUpdates_.set(driver_->canCheckForUpdates());
    return true;
}

void AppUpdateInstaller::receive(const AppUpdateDriverEvent& event) {
    if (stopped_) return;
    switch (event.kind) {
    case EventKind::availability:
        canCheckForUpdates_.set(event.available);
        return;
    case EventKind::found:
        state_.set(AppUpdateInstallerState::offeredVersion(event.version));
        return;
    case EventKind::failed:
        state_.set(AppUpdateInstallerState::failedWith(event.failure));
        return;
    case EventKind::downloading:
        state_.set(AppUpdateInstallerState::of(Kind::downloading));
        return;
    case EventKind::verifying:
        state_.set(AppUpdateInstallerState::of(Kind::verifying));
        return;
    case EventKind::readyToInstall:
        state_.set(AppUpdateInstallerState::of(Kind::readyToInstall));
        return;
    case EventKind::willInstall:
    case EventKind::willRelaunch:
        // Runs before the installing state is published, and for both events, so the callback must
        // bear being called twice if a driver sends both.
        if (prepareForInstallation) prepareForInstallation();
        state_.set(AppUpdateInstallerState::of(Kind::installing));
        return;
    case EventKind::noUpdate:
        state_.set(AppUpdateInstallerState::of(Kind::noUpdate));
        return;
    case EventKind::cancelled:
        state_.set(AppUpdateInstallerState::of(Kind::cancelled));
        return;
    case EventKind::dismissed:
        state_.set(AppUpdateInstallerState::of(Kind::dismissed));
        return;
    case EventKind::cycleFinished:
        // The end of a cycle only closes a check that brought no other result; a state such as
        // noUpdate or failed stays for the user to read.
        if (state_.value().kind == Kind::checking) state_.set(AppUpdateInstallerState::of(Kind::dismissed));
        return;
    }
}

void AppUpdateInstaller::stop() {
    // The last state stays readable after the stop; only the check's availability is turned off.
    stopped_ = true;
    canCheckForUpdates_.set(false);
    prepareForInstallation = nullptr;
    if (driver_) {
        driver_->setOnEvent({});
        driver_->stop();
    }
}

}  // namespace nimbrel
