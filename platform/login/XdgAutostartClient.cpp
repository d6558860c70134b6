#include "platform/login/XdgAutostartClient.h"

#include <cerrno>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include <glib.h>

#include "platform/files/PrivateFolders.h"
#include "platform/login/DesktopEntryExec.h"

namespace nimbrel {

namespace {

// Whether the session starts the entry at login, read as it reads it (GLib's key file, by the desktop
// entry rules): a file that is no desktop entry (a line that is no comment, group or key, or a first group
// other than "Desktop Entry") is not started, nor one that is hidden ("Hidden" true: deleted) or switched
// off ("X-GNOME-Autostart-enabled" present and not true). Keys are read in the "Desktop Entry" group only,
// with the spaces around "=" and the line's ends left out.
bool entryStartsAtLogin(const std::string& text) {
    const std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), &g_key_file_free);
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) {
        return false;
    }
    const std::unique_ptr<gchar, decltype(&g_free)> startGroup(g_key_file_get_start_group(file.get()), &g_free);
    if (!startGroup || std::string_view(startGroup.get()) != G_KEY_FILE_DESKTOP_GROUP) {
        return false;
    }
    if (g_key_file_get_boolean(file.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_HIDDEN, nullptr)) {
        return false;
    }
    constexpr const char* enabledKey = "X-GNOME-Autostart-enabled";
    return !g_key_file_has_key(file.get(), G_KEY_FILE_DESKTOP_GROUP, enabledKey, nullptr) ||
           g_key_file_get_boolean(file.get(), G_KEY_FILE_DESKTOP_GROUP, enabledKey, nullptr);
}

}  // namespace

XdgAutostartClient::XdgAutostartClient(std::shared_ptr<FileSystemClient> files, std::filesystem::path entry,
                                       std::string applicationName)
    : files_(std::move(files)), entry_(std::move(entry)), applicationName_(std::move(applicationName)) {}

bool XdgAutostartClient::isRegistered() const {
    const FileSystemClient::ReadResult read = files_->read(entry_, maximumEntrySize);
    return read.status == FileSystemClient::ReadResult::Status::read && entryStartsAtLogin(read.bytes);
}

std::optional<AutostartError> XdgAutostartClient::registerExecutable(const std::filesystem::path& executable) {
    const std::optional<std::string> exec = desktopEntryExecValue(executable);
    if (!exec) {
        return AutostartError{"the program's path cannot be written into an autostart entry"};
    }
    // The autostart folder is the desktop's, shared with other programs: made open to the user only where
    // it is missing, as the XDG base directory rules ask, and left as it is where it is there.
    if (!PrivateFolders::make(entry_.parent_path())) {
        return AutostartError{"the autostart folder could not be made: " + std::generic_category().message(errno)};
    }
    const std::string text = "[Desktop Entry]\nType=Application\nName=" + applicationName_ + "\nExec=" + *exec +
                             "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    if (!files_->writeAtomically(entry_, text)) {
        return AutostartError{"the autostart entry could not be written"};
    }
    return std::nullopt;
}

std::optional<AutostartError> XdgAutostartClient::unregister() {
    if (files_->read(entry_, maximumEntrySize).status == FileSystemClient::ReadResult::Status::missing) {
        return std::nullopt;
    }
    if (!files_->remove(entry_)) {
        return AutostartError{"the autostart entry could not be removed"};
    }
    return std::nullopt;
}

}  // namespace nimbrel
