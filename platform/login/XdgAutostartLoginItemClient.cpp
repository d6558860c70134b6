/*
 * Turns login start on and off by writing or removing one desktop entry file. The file is the
 * whole state: isRegistered() reads it on each call, registerExecutable() replaces it and
 * unregister() deletes it, so a change made by another program shows at the next call. Errors come
 * back as values with a text, and none means success.
 */
#include "platform/login/XdgAutostartLoginItemClient.h"

#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/login/DesktopEntryExec.h"

namespace nimbrel {

namespace {

// Whether the entry switches itself off: a line "Hidden=true" in any group.
bool entryIsHidden(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // std::getline cuts at '\n' only, so a file with "\r\n" line ends yields "Hidden=true\r",
        // which would miss the comparison below.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "Hidden=true") {
            return true;
        }
    }
    return false;
}

}  // namespace

XdgAutostartLoginItemClient::XdgAutostartLoginItemClient(std::shared_ptr<FileSystemClient> files,
                                                         std::filesystem::path entry, std::string applicationName)
    : files_(std::move(files)), entry_(std::move(entry)), applicationName_(std::move(applicationName)) {}

bool XdgAutostartLoginItemClient::isRegistered() const {
    const FileSystemClient::ReadResult read = files_->read(entry_, maximumEntrySize);
    return read.status == FileSystemClient::ReadResult::Status::read && !entryIsHidden(read.bytes);
}

std::optional<LoginItemError> XdgAutostartLoginItemClient::registerExecutable(const std::filesystem::path& executable) {
    // Worked out first, so that a path no entry can carry leaves the disk untouched.
    const std::optional<std::string> exec = desktopEntryExecValue(executable);
    if (!exec) {
        return LoginItemError{"the program's path cannot be written into an autostart entry"};
    }
    std::error_code error;
    // A folder that is already there sets no error, so registering again passes here.
    std::filesystem::create_directories(entry_.parent_path(), error);
    if (error) {
        return LoginItemError{"the autostart folder could not be made: " + error.message()};
    }
    const std::string text = "[Desktop Entry]\nType=Application\nName=" + applicationName_ + "\nExec=" + *exec +
                             "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    if (!files_->writeAtomically(entry_, text)) {
        return LoginItemError{"the autostart entry could not be written"};
    }
    return std::nullopt;
}

std::optional<LoginItemError> XdgAutostartLoginItemClient::unregister() {
    // Only a missing file is taken as done; after any other outcome of the read, remove() is still
    // tried.
    if (files_->read(entry_, maximumEntrySize).status == FileSystemClient::ReadResult::Status::missing) {
        return std::nullopt;
    }
    if (!files_->remove(entry_)) {
        return LoginItemError{"the autostart entry could not be removed"};
    }
    return std::nullopt;
}

}  // namespace nimbrel
