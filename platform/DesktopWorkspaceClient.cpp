#include "platform/DesktopWorkspaceClient.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>
#include <utility>

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QUrl>

namespace nimbrel {

namespace {

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, GObjectRelease>;

// The desktop's entry of the application; none for an identifier that names no entry, or that could
// name a path instead of an entry.
AppInfo desktopEntry(const std::string& identifier) {
    if (identifier.empty() || identifier.find_first_of(std::string("/\0", 2)) != std::string::npos) {
        return nullptr;
    }
    return AppInfo(G_APP_INFO(g_desktop_app_info_new((identifier + ".desktop").c_str())));
}

// Launches the application with nothing to open; false when it could not be started.
bool launchWithNothingToOpen(const AppInfo& application) {
    GError* error = nullptr;
    const bool launched = g_app_info_launch(application.get(), nullptr, nullptr, &error) != FALSE;
    if (error != nullptr) g_error_free(error);
    return launched;
}

}  // namespace

DesktopWorkspaceClient::DesktopWorkspaceClient(QDBusConnection sessionBus,
                                               std::shared_ptr<WorkspaceEventsClient> events)
    : sessionBus_(std::move(sessionBus)), events_(std::move(events)) {}

bool DesktopWorkspaceClient::openURL(const std::string& url) {
    return isAbsoluteURL(url) && QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

bool DesktopWorkspaceClient::isApplicationInstalled(const std::string& bundleIdentifier) const {
    return desktopEntry(bundleIdentifier) != nullptr;
}

bool DesktopWorkspaceClient::isApplicationRunning(const std::string& bundleIdentifier) const {
    const QDBusConnectionInterface* bus = sessionBus_.interface();
    if (bus == nullptr) return false;
    const QDBusReply<bool> owned = bus->isServiceRegistered(QString::fromStdString(bundleIdentifier));
    return owned.isValid() && owned.value();
}

void DesktopWorkspaceClient::openApplication(const std::string& bundleIdentifier) {
    if (const AppInfo application = desktopEntry(bundleIdentifier)) {
        launchWithNothingToOpen(application);
    }
}

bool DesktopWorkspaceClient::activateApplication(const std::string& bundleIdentifier) {
    if (!isApplicationRunning(bundleIdentifier)) return false;
    const AppInfo application = desktopEntry(bundleIdentifier);
    return application && launchWithNothingToOpen(application);
}

bool DesktopWorkspaceClient::openDefaultApplication(const std::string& contentType) {
    const AppInfo application(g_app_info_get_default_for_type(contentType.c_str(), FALSE));
    return application && launchWithNothingToOpen(application);
}

std::optional<std::string> DesktopWorkspaceClient::frontmostApplication() const {
    return events_->frontmostApplication();
}

}  // namespace nimbrel
