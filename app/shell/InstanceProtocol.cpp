/*
 * Derives the places where running copies meet: a folder named by the application ID inside the
 * user's runtime folder, holding one socket per process and one lock file shared by all.
 */
#include "app/shell/InstanceProtocol.h"

#include <string>

#include "app/shell/BrandConfig.h"
#include "platform/files/PrivateFolders.h"
#include "platform/files/UserFolders.h"

namespace nimbrel::InstanceProtocol {

std::optional<std::filesystem::path> defaultDirectory() {
    const std::optional<std::filesystem::path> runtime = UserFolders::runtime();
    if (!runtime) return std::nullopt;
    return *runtime / std::string(BrandConfig::applicationID);
}

QString ownBuild() {
    return QString::fromStdString(BrandConfig::build());
}

bool preparePrivateDirectory(const std::filesystem::path& directory) {
    PrivateFolders::make(directory);
    return PrivateFolders::keepPrivate(directory);
}

// Only composes the path and creates nothing: process 4711 in folder /run/x gives
// /run/x/4711.socket, so copies running side by side get different names.
QString socketPath(const std::filesystem::path& directory, pid_t processID) {
    return QString::fromStdString((directory / (std::to_string(processID) + ".socket")).string());
}

std::filesystem::path launchLockPath(const std::filesystem::path& directory) {
    return directory / "launch.lock";
}

}  // namespace nimbrel::InstanceProtocol
