/*
 * Gives each installer state its title and its detail line, and decides which states count as work
 * in progress. The texts are looked up anew on each call, so nothing translated is stored in the
 * state. The version matters to the title of an offered release, and the failure to the detail of
 * a failed one. The installer uses isUnderWay to decide whether a new check may replace the state
 * shown.
 */
#include "app/updates/AppUpdateInstallerState.h"

#include "app/design/NimbrelLocalization.h"
#include "app/updates/ReleaseVersionFormat.h"

namespace nimbrel {

namespace {

using Kind = AppUpdateInstallerState::Kind;
using NimbrelLocalization::text;

// Downloading and verifying share this detail, so only their titles tell the two apart.
QString progressDetail() {
    return text("Progress and cancellation are available in the update window.");
}

}  // namespace

bool AppUpdateInstallerState::isUnderWay() const {
    switch (kind) {
    // An offered release counts too, so asking again while it is on offer does not turn the state
    // back to checking.
    case Kind::offered:
    case Kind::checking:
    case Kind::downloading:
    case Kind::verifying:
    case Kind::readyToInstall:
    case Kind::installing:
        return true;
    // Idle, failed and the finished outcomes end up here. A kind added later also counts as not
    // under way until it is listed above.
    default:
        return false;
    }
}

QString AppUpdateInstallerState::title() const {
    switch (kind) {
    case Kind::idle:
        return text("Install updates inside Nimbrel");
    case Kind::checking:
        return text("Checking the signed update feed…");
    case Kind::offered:
        // A version of "2.4 (118)" gives "Version 2.4 (118) is available" in English; one not made
        // of numbers shows as "?".
        return localizedVersionFormat("Version %@ is available", version);
    case Kind::downloading:
        return text("Downloading update…");
    case Kind::verifying:
        return text("Verifying update…");
    case Kind::readyToInstall:
        return text("Update ready to install");
    case Kind::installing:
        return text("Installing update…");
    case Kind::noUpdate:
        return text("No compatible update available");
    case Kind::cancelled:
        return text("Update cancelled");
    case Kind::dismissed:
        return text("Update window closed");
    case Kind::desktopUnavailable:
        return text("Update window unavailable");
    case Kind::failed:
        return text("Couldn't update Nimbrel");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point out a kind without a title.
    return {};
}

QString AppUpdateInstallerState::detail() const {
    switch (kind) {
    case Kind::idle:
        return text("Nimbrel verifies the update, installs it after your confirmation, and reopens.");
    case Kind::checking:
        return text("Checking for a signed release. The website announcement may be newer than the update feed.");
    case Kind::offered:
        return text("Review the release and choose Install in the update window.");
    case Kind::downloading:
    case Kind::verifying:
        return progressDetail();
    case Kind::readyToInstall:
        return text("Choose Install and Relaunch in the update window when you're ready.");
    case Kind::installing:
        return text("Nimbrel will reopen after the verified update is installed.");
    case Kind::noUpdate:
        return text("The signed feed has no newer release compatible with this computer.");
    case Kind::cancelled:
        return text("Nothing was installed. You can check again whenever you're ready.");
    case Kind::dismissed:
        return text("You can reopen the update window to continue or check again.");
    case Kind::desktopUnavailable:
        return text("Nimbrel could not confirm an active, unlocked desktop. Unlock this computer and try again.");
    case Kind::failed:
        // The failure field means something only in this kind: states made by of or offeredVersion
        // carry the default, installation, without having failed.
        return appUpdateFailureMessage(failure);
    }
    return {};
}

// Chooses the text by the reason alone, so it can be used without a whole installer state. A value
// outside the enumeration gives an empty string.
QString appUpdateFailureMessage(AppUpdateFailure failure) {
    switch (failure) {
    case AppUpdateFailure::configuration:
        return text("In-app updates are not configured in this copy of Nimbrel.");
    case AppUpdateFailure::connection:
        return text("The signed update feed is unavailable. Try again later or download manually.");
    case AppUpdateFailure::verification:
        return text("The update could not be verified. Nothing was installed.");
    case AppUpdateFailure::installation:
        return text("The update could not be installed. Open the update window to try again.");
    }
    return {};
}

}  // namespace nimbrel
