/*
 * Finds, checks and starts desktop applications through GIO's desktop entries, the session bus and
 * Qt's URL opening. An identifier serves twice: with ".desktop" appended it names the entry to
 * look up or launch, and as it stands it is the bus name whose ownership counts as running.
 * Launches share one helper that passes no files, and the frontmost application is asked of the
 * shared events client.
 */
#include "platform/DesktopWorkspaceClient.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>
#include <string_view>
#include <utility>

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QUrl>

namespace nimbrel {

namespace {

// Gives back the reference that a GIO getter handed over. unique_ptr skips the deleter for null,
// which g_object_unref would not accept.
struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, GObjectRelease>;

// The desktop's entry of the application; none for an identifier that names no entry, or that could
// name a path instead of an entry.
AppInfo desktopEntry(const std::string& identifier) {
    // The length 2 keeps the NUL in the searched set. A NUL inside an identifier would otherwise
    // end the name early at c_str() and lose the suffix.
    if (identifier.empty() || identifier.find_first_of(std::string("/\0", 2)) != std::string::npos) {
        return nullptr;
    }
    return AppInfo(G_APP_INFO(g_desktop_app_info_new((identifier + ".desktop").c_str())));
}

// Launches the application with nothing to open; false when it could not be started.
bool launchWithNothingToOpen(const AppInfo& application) {
    GError* error = nullptr;
    const bool launched = g_app_info_launch(application.get(), nullptr, nullptr, &error) != FALSE;
    // GIO leaves a set error to the caller to free; its text is dropped, so callers learn only
    // that the launch failed.
    if (error != nullptr) g_error_free(error);
    return launched;
}

// Whether the entry's categories hold the category: a list separated by semicolons.
bool filedUnder(const char* categories, std::string_view category) {
    std::string_view list = categories != nullptr ? categories : "";
    while (!list.empty()) {
        // For "Qt;Settings;" the first pass compares "Qt" and drops three characters, and the
        // second matches "Settings". Whole items are compared, so "DesktopSettings" does not pass
        // for "Settings".
        const auto separator = list.find(';');
        if (list.substr(0, separator) == category) return true;
        if (separator == std::string_view::npos) break;
        list.remove_prefix(separator + 1);
    }
    return false;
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
    // A connection that is not open has no interface, and a failed query gives an invalid reply;
    // both count as not running.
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
    // An application that is not running is refused rather than started; a running one is launched
    // again, and true says only that this launch succeeded.
    if (!isApplicationRunning(bundleIdentifier)) return false;
    const AppInfo application = desktopEntry(bundleIdentifier);
    return application && launchWithNothingToOpen(application);
}

bool DesktopWorkspaceClient::openDefaultApplication(const std::string& contentType) {
    // FALSE also admits handlers that take only file paths, which is enough because nothing is
    // passed to them.
    const AppInfo application(g_app_info_get_default_for_type(contentType.c_str(), FALSE));
    return application && launchWithNothingToOpen(application);
}

std::optional<std::string> DesktopWorkspaceClient::settingsApplication() const {
    if (auto known = knownSettingsApplication()) return known;
    GList* all = g_app_info_get_all();
    std::optional<std::string> found;
    std::size_t looked = 0;
    // Stops at the first match or at the entry limit; entries skipped below still count towards
    // that limit.
    for (GList* item = all; item != nullptr && !found && looked < maximumListedEntries; item = item->next, ++looked) {
        auto* entry = G_IS_DESKTOP_APP_INFO(item->data) ? G_DESKTOP_APP_INFO(item->data) : nullptr;
        if (entry == nullptr) continue;
        const char* categories = g_desktop_app_info_get_categories(entry);
        const char* id = g_app_info_get_id(G_APP_INFO(entry));
        const std::string_view file = id != nullptr ? id : "";
        if (filedUnder(categories, "Settings") && filedUnder(categories, "DesktopSettings") &&
            file.ends_with(".desktop")) {
            // Cutting the suffix turns "org.example.Panel.desktop" into "org.example.Panel", the
            // form desktopEntry expects. It must be a copy, since the view points into an entry
            // that is released with the list.
            found = std::string(file.substr(0, file.size() - std::string_view(".desktop").size()));
        }
    }
    g_list_free_full(all, g_object_unref);
    return found;
}

std::optional<std::string> DesktopWorkspaceClient::frontmostApplication() const {
    return events_->frontmostApplication();
}

}  // namespace nimbrel
