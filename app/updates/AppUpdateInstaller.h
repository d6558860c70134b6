#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/updates/AppUpdateInstallerState.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableValue.h"
#include "platform/updates/AppUpdateDriver.h"

namespace nimbrel {

// The application's facade over the update framework: the one object the user's "Check for Updates…"
// commands call, and whose state they show. It never checks on its own. It makes its driver on the first
// check that needs one, turns the driver's events into its state, and has the settings saved before the
// framework installs and relaunches. Main thread only.
class AppUpdateInstaller {
public:
    using DriverFactory = std::function<std::unique_ptr<AppUpdateDriver>(const AppUpdateConfiguration&)>;

    // `configuration` is none when the framework's settings do not meet the rules (or there is no
    // framework): every check then fails as unconfigured and no driver is ever made. `makeDriver` is
    // empty when there is no framework: this build installs nothing in place, releases come through the
    // package manager.
    AppUpdateInstaller(std::optional<AppUpdateConfiguration> configuration, std::function<bool()> mayPresentUI,
                       DriverFactory makeDriver);
    AppUpdateInstaller(const AppUpdateInstaller&) = delete;
    AppUpdateInstaller& operator=(const AppUpdateInstaller&) = delete;
    ~AppUpdateInstaller();

    // Starts a user-initiated check; true when it was handed to the framework.
    bool checkForUpdates();
    // After this, checks answer false and driver events change nothing.
    void stop();

    // Whether an update framework replaces the running program (false: the package manager installs).
    bool installsInPlace() const { return makeDriver_ != nullptr; }

    const ObservableValue<AppUpdateInstallerState>& state() const { return state_; }
    const ObservableValue<bool>& canCheckForUpdates() const { return canCheckForUpdates_; }

    // Called right before the framework installs an update or relaunches the program.
    std::function<void()> prepareForInstallation;
    // Whether the framework's windows may be shown now.
    std::function<bool()> mayPresentUI;

private:
    void receive(const AppUpdateDriverEvent& event);
    AppUpdateDriver::EventHandler eventHandler();

    std::optional<AppUpdateConfiguration> configuration_;
    DriverFactory makeDriver_;
    std::unique_ptr<AppUpdateDriver> driver_;
    bool stopped_ = false;
    ObservableValue<AppUpdateInstallerState> state_;
    ObservableValue<bool> canCheckForUpdates_{true};
    LifetimeGuard<AppUpdateInstaller> lifetime_{this, "AppUpdateInstaller"};
};

}  // namespace nimbrel
