#include "app/shell/StoragePaths.h"

#include <system_error>

#include "platform/UserFolders.h"

namespace nimbrel::StoragePaths {

std::filesystem::path applicationSupportDirectory() {
    return UserFolders::applicationSupport() / "Nimbrel";
}

std::filesystem::path simulatedRunDirectory() {
    return applicationSupportDirectory() / "Simulated";
}

bool ensureDirectoryExists(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    return !error && std::filesystem::is_directory(directory, error);
}

}  // namespace nimbrel::StoragePaths
