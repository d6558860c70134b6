/*
 * Works out the user's base folders from the environment on each call, keeping nothing between
 * calls. The four XDG homes share one helper and differ only in variable and default, while the
 * runtime folder is left to Qt.
 */
#include "platform/files/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace nimbrel::UserFolders {

namespace {

std::filesystem::path baseFolder(const char* variable, const char* inHome) {
    const QString folder = qEnvironmentVariable(variable);
    // An unset or empty variable gives an empty string, which is not absolute, so it falls to the
    // default too.
    if (QDir::isAbsolutePath(folder)) return std::filesystem::path(folder.toStdString());
    return std::filesystem::path(QDir::homePath().toStdString()) / inHome;
}

}  // namespace

std::filesystem::path configHome() {
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path stateHome() {
    return baseFolder("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path cacheHome() {
    return baseFolder("XDG_CACHE_HOME", ".cache");
}

std::filesystem::path dataHome() {
    return baseFolder("XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> runtime() {
    // Qt answers with an empty path, never a relative one, when it has no usable folder.
    std::filesystem::path folder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString());
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

std::filesystem::path autostart() {
    // Follows XDG_CONFIG_HOME: with "/cfg" there, this is "/cfg/autostart".
    return configHome() / "autostart";
}

}  // namespace nimbrel::UserFolders
