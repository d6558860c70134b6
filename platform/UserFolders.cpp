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

std::filesystem::path runtime() {
    return location(QStandardPaths::RuntimeLocation);
}

std::filesystem::path autostart() {
    return location(QStandardPaths::GenericConfigLocation) / "autostart";
}

}  // namespace nimbrel::UserFolders
