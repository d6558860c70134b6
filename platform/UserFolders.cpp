#include "platform/UserFolders.h"

#include <QStandardPaths>

namespace nimbrel::UserFolders {

namespace {

std::filesystem::path location(QStandardPaths::StandardLocation kind) {
    return std::filesystem::path(QStandardPaths::writableLocation(kind).toStdString());
}

}  // namespace

std::filesystem::path applicationSupport() {
    return location(QStandardPaths::GenericDataLocation);
}

std::optional<std::filesystem::path> runtime() {
    // Qt answers with an empty path, never a relative one, when it has no usable folder.
    std::filesystem::path folder = location(QStandardPaths::RuntimeLocation);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

std::filesystem::path autostart() {
    return location(QStandardPaths::GenericConfigLocation) / "autostart";
}

}  // namespace nimbrel::UserFolders
