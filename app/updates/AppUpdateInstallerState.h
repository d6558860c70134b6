#pragma once

#include <string>

#include <QString>

#include "platform/updates/AppUpdateDriver.h"

namespace nimbrel {

// The in-app installer's state, with the texts the user reads for it.
struct AppUpdateInstallerState {
    enum class Kind {
        idle,
        checking,
        downloading,
        verifying,
        readyToInstall,
        installing,
        noUpdate,
        cancelled,
        dismissed,
        desktopUnavailable,
        // The framework offers `version` (a display version) in its window.
        offered,
        // It failed for `failure`.
        failed,
    };

    Kind kind = Kind::idle;
    std::string version{};
    AppUpdateFailure failure = AppUpdateFailure::installation;

    static AppUpdateInstallerState of(Kind kind) { return {kind}; }
    static AppUpdateInstallerState offeredVersion(std::string displayVersion) {
        return {Kind::offered, std::move(displayVersion)};
    }
    static AppUpdateInstallerState failedWith(AppUpdateFailure reason) { return {Kind::failed, {}, reason}; }

    // Whether the framework is at work on a check, a download or an install (or offering a release).
    bool isUnderWay() const;

    // Looked up at each read.
    QString title() const;
    QString detail() const;

    bool operator==(const AppUpdateInstallerState&) const = default;
};

// The user's text for a failure, looked up at each read.
QString appUpdateFailureMessage(AppUpdateFailure failure);

}  // namespace nimbrel
