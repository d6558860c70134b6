/*
 * Answers what is installed, running or in front, and launches applications. Questions about an
 * entry look it up afresh through `desktopEntry`, while running state comes from bus name watches
 * that `follow` creates and keeps in `followed_`, shared by `isApplicationRunning` and
 * `activateApplication`. Activation joins the two: the entry must exist, then the watch must have
 * its answer, and only then is the application launched. The application in front is passed on
 * from the events client.
 */
#include "platform/workspace/DesktopWorkspaceClient.h"

#include <memory>
#include <string_view>
#include <utility>

#include <QDesktopServices>
#include <QUrl>

#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

namespace {

using AppInfo = GObjectPointer<GAppInfo>;

// The desktop's entry of the application; none for an identifier that names no entry, or that could
// name a path instead of an entry, or without GIO.
AppInfo desktopEntry(const GioFunctions* gio, const std::string& identifier) {
    // A NUL inside the identifier would end the string at `c_str()`, before the suffix, and look
    // up a different name from the one given.
    if (gio == nullptr || identifier.empty() || identifier.find_first_of(std::string("/\0", 2)) != std::string::npos) {
        return nullptr;
    }
    return AppInfo(gio->cast<GAppInfo>(gio->g_desktop_app_info_new((identifier + ".desktop").c_str()),
                                       gio->g_app_info_get_type()));
}

// Launches the application with nothing to open; false when it could not be started.
bool launchWithNothingToOpen(const GioFunctions& gio, const AppInfo& application) {
    GError* error = nullptr;
    const bool launched = gio.g_app_info_launch(application.get(), nullptr, nullptr, &error) != FALSE;
    // The caller owns the error GIO sets on failure; its text is dropped and only the result is
    // passed on.
    if (error != nullptr) g_error_free(error);
    return launched;
}

// Whether an item of the list, separated by semicolons, is one that `matches`.
template <typename Match>
bool listHolds(const char* items, Match matches) {
    std::string_view list = items != nullptr ? items : "";
    // "Audio;Player;" yields "Audio" and "Player"; the list is then empty, so the closing
    // semicolon adds no empty item.
    while (!list.empty()) {
        const auto separator = list.find(';');
        if (matches(list.substr(0, separator))) return true;
        if (separator == std::string_view::npos) break;
        list.remove_prefix(separator + 1);
    }
    return false;
}

// Whether the entry's categories hold the category.
bool filedUnder(const char* categories, std::string_view category) {
    // Whole items are compared, so "AudioVideoEditing" does not count as "AudioVideo".
    return listHolds(categories, [category](std::string_view item) { return item == category; });
}

}  // namespace

DesktopWorkspaceClient::DesktopWorkspaceClient(std::shared_ptr<DesktopBus> sessionBus,
                                               std::shared_ptr<WorkspaceEventsClient> events, const GioLibraries& gio)
    : sessionBus_(std::move(sessionBus)), events_(std::move(events)), gio_(gio) {}

bool DesktopWorkspaceClient::openURL(const std::string& url) {
    // Text that is not an absolute URL is refused before the desktop is asked. True means the
    // request was accepted, not that a page was shown.
    return isAbsoluteURL(url) && QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

bool DesktopWorkspaceClient::isApplicationInstalled(const std::string& applicationID) const {
    return desktopEntry(gio_.functions(), applicationID) != nullptr;
}

bool DesktopWorkspaceClient::isMediaApplication(const std::string& applicationID) const {
    const GioFunctions* const gio = gio_.functions();
    const AppInfo application = desktopEntry(gio, applicationID);
    if (!application) return false;
    auto* const entry = gio->cast<GDesktopAppInfo>(application.get(), gio->g_desktop_app_info_get_type());
    const char* categories = gio->g_desktop_app_info_get_categories(entry);
    if (filedUnder(categories, "AudioVideo") || filedUnder(categories, "Audio") || filedUnder(categories, "Video")) {
        return true;
    }
    // Asked only when no category matched. The string is newly allocated and freed here, unlike
    // the categories, which belong to the entry.
    const std::unique_ptr<char, decltype(&g_free)> types(gio->g_desktop_app_info_get_string(entry, "MimeType"),
                                                         &g_free);
    return listHolds(types.get(),
                     [](std::string_view type) { return type.starts_with("audio/") || type.starts_with("video/"); });
}

DBusNameOwnerWatch* DesktopWorkspaceClient::follow(const std::string& identifier) const {
    auto watch = followed_.find(identifier);
    if (watch == followed_.end()) {
        // The lookup comes first, so an identifier already followed is still found when the map is
        // full. Entries are not removed again: after 32 different identifiers, a 33rd gets null
        // for as long as the client lives.
        if (followed_.size() == maximumFollowedApplications) return nullptr;
        watch = followed_
                    .emplace(identifier,
                             std::make_unique<DBusNameOwnerWatch>(sessionBus_, QString::fromStdString(identifier)))
                    .first;
    }
    return watch->second.get();
}

bool DesktopWorkspaceClient::isApplicationRunning(const std::string& applicationID) const {
    const DBusNameOwnerWatch* const watch = follow(applicationID);
    // Without a watch the answer is false, whether or not the application runs.
    return watch != nullptr && watch->hasOwner();
}

void DesktopWorkspaceClient::openApplication(const std::string& applicationID) {
    const GioFunctions* const gio = gio_.functions();
    if (const AppInfo application = desktopEntry(gio, applicationID)) {
        launchWithNothingToOpen(*gio, application);
    }
}

void DesktopWorkspaceClient::activateApplication(const std::string& applicationID) {
    // Checked before `follow`, so an identifier without an entry uses up none of the limited
    // places.
    if (!isApplicationInstalled(applicationID)) return;
    DBusNameOwnerWatch* watch = follow(applicationID);
    const bool once = watch == nullptr;
    if (once) {
        watch = new DBusNameOwnerWatch(sessionBus_, QString::fromStdString(applicationID));
        // The parent owns this watch until it is answered, so one whose answer does not come is
        // still deleted with the client.
        watch->setParent(activations_.get());
    }
    // The identifier is captured by value because the answer may arrive after this call has
    // returned.
    watch->whenAnswered([this, watch, once, applicationID] {
        if (watch->hasOwner()) openApplication(applicationID);
        // The watch itself holds this callback, so its deletion is left to the event loop instead
        // of happening inside the call.
        if (once) watch->deleteLater();
    });
}

bool DesktopWorkspaceClient::openDefaultApplication(const std::string& contentType) {
    const GioFunctions* const gio = gio_.functions();
    if (gio == nullptr) return false;
    // FALSE also admits applications that cannot open URIs. A type without a default gives null,
    // and so false.
    const AppInfo application(gio->g_app_info_get_default_for_type(contentType.c_str(), FALSE));
    return application && launchWithNothingToOpen(*gio, application);
}

std::optional<std::string> DesktopWorkspaceClient::settingsApplication() const {
    // A settings application already known saves the scan of GIO's entries.
    if (auto known = knownSettingsApplication()) return known;
    const GioFunctions* const gio = gio_.functions();
    if (gio == nullptr) return std::nullopt;
    GList* all = gio->g_app_info_get_all();
    std::optional<std::string> found;
    std::size_t looked = 0;
    for (GList* item = all; item != nullptr && !found && looked < maximumListedEntries; item = item->next, ++looked) {
        // The list may hold other kinds of `GAppInfo`; this test is what makes the casts below
        // valid.
        if (!gio->isInstance(item->data, gio->g_desktop_app_info_get_type())) continue;
        const char* categories = gio->g_desktop_app_info_get_categories(static_cast<GDesktopAppInfo*>(item->data));
        const char* id = gio->g_app_info_get_id(static_cast<GAppInfo*>(item->data));
        const std::string_view file = id != nullptr ? id : "";
        if (filedUnder(categories, "Settings") && filedUnder(categories, "DesktopSettings") &&
            file.ends_with(".desktop")) {
            // Copied out of the item, because `id` points into an object released below.
            found = std::string(file.substr(0, file.size() - std::string_view(".desktop").size()));
        }
    }
    // GIO hands over both the list and a reference to each item, so the whole list is released,
    // including items after an early stop.
    g_list_free_full(all, gio->g_object_unref);
    return found;
}

std::optional<std::string> DesktopWorkspaceClient::frontmostApplication() const {
    return events_->frontmostApplication();
}

}  // namespace nimbrel
