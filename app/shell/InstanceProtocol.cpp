#include "app/shell/InstanceProtocol.h"

#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "app/shell/BrandConfig.h"
#include "platform/files/UserFolders.h"

namespace nimbrel::InstanceProtocol {

std::optional<std::filesystem::path> defaultDirectory() {
    const std::optional<std::filesystem::path> runtime = UserFolders::runtime();
    if (!runtime) return std::nullopt;
    return *runtime / std::string(BrandConfig::applicationID);
}

bool preparePrivateDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) {
        return false;
    }
    return (status.st_mode & 0777) == 0700 || ::chmod(directory.c_str(), 0700) == 0;
}

QString socketPath(const std::filesystem::path& directory, pid_t processID) {
    return QString::fromStdString((directory / (std::to_string(processID) + ".socket")).string());
}

std::filesystem::path launchLockPath(const std::filesystem::path& directory) {
    return directory / "launch.lock";
}

}  // namespace nimbrel::InstanceProtocol
