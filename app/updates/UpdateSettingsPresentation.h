#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QString>
#include <QUrl>

#include "app/updates/AppUpdateInstallerState.h"
#include "core/appearance/OperatingSystemVersion.h"
#include "core/time/WallInstant.h"
#include "core/updates/UpdateCheckState.h"

namespace nimbrel {

// A snapshot of the release check for the Updates page: which release it talks about, and whether that
// one may be downloaded now.
struct UpdateSettingsPresentation {
    UpdateCheckState state{};
    // The last release the checker found, kept after later checks.
    std::optional<UpdateRelease> retainedUpdate{};
    // When the last check ended, whatever its outcome, and when one last got a valid answer.
    std::optional<WallInstant> lastAttempt{};
    std::optional<WallInstant> lastVerification{};
    std::string installedVersion{};
    std::string installedBuild{};
    // The running system, which a release's minimum system version is held against; absent on a Linux
    // desktop, where the minimum is not applied.
    std::optional<OperatingSystemVersion> system{};

    // The found release while one is available; none when up to date; else the retained one.
    std::optional<UpdateRelease> displayedUpdate() const;
    // Never while checking; otherwise whether the displayed release runs on this system.
    bool canDownload() const;
};

// A snapshot of the in-app installer for the Updates page.
struct AppUpdateSettingsPresentation {
    AppUpdateInstallerState state{};
    bool canCheckForUpdates = true;
    // False for a build without an in-place installer: the page tells of the release check, and the
    // package manager installs.
    bool installsInPlace = true;

    // "Show update window" while the framework is at work or offering, else "Check for Updates…".
    QString actionTitle() const;

    bool operator==(const AppUpdateSettingsPresentation&) const = default;
};

// Hands a release's download link to the browser.
namespace UpdateLinkHandoff {

// None (and `open` is not called) when nothing may be downloaded; otherwise `open`'s answer for the
// displayed release's link, trusted again first (the product's page when it fails).
std::optional<bool> openDownload(const UpdateSettingsPresentation& presentation,
                                 const std::function<bool(const QUrl&)>& open);

}  // namespace UpdateLinkHandoff

}  // namespace nimbrel
