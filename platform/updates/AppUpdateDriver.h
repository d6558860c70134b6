#pragma once

#include <functional>
#include <string>

#include "core/updates/AppUpdateConfiguration.h"
#include "core/updates/AppUpdateFailure.h"

namespace nimbrel {

// What a driver reports of the update framework.
struct AppUpdateDriverEvent {
    enum class Kind {
        // Whether the framework can start a check now (`available`).
        availability,
        // The framework found a release (`version`, its display version).
        found,
        failed,
        downloading,
        verifying,
        readyToInstall,
        willInstall,
        willRelaunch,
        noUpdate,
        cancelled,
        dismissed,
        cycleFinished,
    };

    Kind kind = Kind::cycleFinished;
    bool available = false;
    std::string version{};
    AppUpdateFailure failure = AppUpdateFailure::installation;

    static AppUpdateDriverEvent of(Kind kind) { return {kind}; }
    static AppUpdateDriverEvent availability(bool canCheck) { return {Kind::availability, canCheck}; }
    static AppUpdateDriverEvent found(std::string displayVersion) {
        return {Kind::found, false, std::move(displayVersion)};
    }
    static AppUpdateDriverEvent failedWith(AppUpdateFailure reason) { return {Kind::failed, false, {}, reason}; }

    bool operator==(const AppUpdateDriverEvent&) const = default;
};

// Drives one update framework for the installer, on the main thread. Nothing happens before `start()`.
class AppUpdateDriver {
public:
    using EventHandler = std::function<void(const AppUpdateDriverEvent&)>;

    virtual ~AppUpdateDriver() = default;

    // Where every event goes, on the main thread; none drops them.
    virtual void setOnEvent(EventHandler handler) = 0;
    // Whether the framework can start a check now; false before it was started.
    virtual bool canCheckForUpdates() const = 0;
    // Starts the framework; false when it cannot start.
    virtual bool start() = 0;
    // Runs a user-initiated check with the framework's own update window.
    virtual void checkForUpdates() = 0;
    // Stops observing the framework: no further events.
    virtual void stop() = 0;

protected:
    AppUpdateDriver() = default;
};

}  // namespace nimbrel
