#include "platform/DesktopWorkspaceClient.h"

#include <QDesktopServices>
#include <QUrl>

namespace nimbrel {

bool DesktopWorkspaceClient::openURL(const std::string& url) {
    return isAbsoluteURL(url) && QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

bool DesktopWorkspaceClient::isApplicationInstalled(const std::string& bundleIdentifier) const {
    return system_.state().applications.isInstalled(bundleIdentifier);
}

bool DesktopWorkspaceClient::isApplicationRunning(const std::string& bundleIdentifier) const {
    return system_.state().applications.isRunning(bundleIdentifier);
}

void DesktopWorkspaceClient::openApplication(const std::string& bundleIdentifier) {
    system_.update([&](SimulatedSystemState& state) { state.applications.open(bundleIdentifier); });
}

bool DesktopWorkspaceClient::activateApplication(const std::string& bundleIdentifier) {
    bool activated = false;
    system_.update([&](SimulatedSystemState& state) { activated = state.applications.activate(bundleIdentifier); });
    return activated;
}

std::optional<std::string> DesktopWorkspaceClient::frontmostApplication() const {
    return system_.state().applications.frontmost;
}

}  // namespace nimbrel
