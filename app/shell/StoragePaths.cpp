/*
 * Derives the simulated run's folder from the application's own, so a change to the first path
 * moves both.
 */
#include "app/shell/StoragePaths.h"

#include "platform/UserFolders.h"

namespace nimbrel::StoragePaths {

std::filesystem::path applicationSupportDirectory() {
    return UserFolders::applicationSupport() / "Nimbrel";
}

std::filesystem::path simulatedRunDirectory() {
    return applicationSupportDirectory() / "Simulated";
}

}  // namespace nimbrel::StoragePaths
