#include "platform/DesktopWorkspaceClient.h"

#include <gio/gio.h>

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

bool DesktopWorkspaceClient::openDefaultApplication(const std::string& contentType) {
    GAppInfo* application = g_app_info_get_default_for_type(contentType.c_str(), FALSE);
    if (application == nullptr) return false;
    GError* error = nullptr;
    const bool launched = g_app_info_launch(application, nullptr, nullptr, &error) != FALSE;
    if (error != nullptr) g_error_free(error);
    g_object_unref(application);
    return launched;
}

std::optional<std::string> DesktopWorkspaceClient::frontmostApplication() const {
    return system_.state().applications.frontmost;
}

}  // namespace nimbrel
