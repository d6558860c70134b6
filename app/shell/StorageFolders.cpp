/*
 * Builds the program's folder paths by joining fixed names to the user's base folders; a simulated
 * run's paths are derived from the person's, so both share the same roots.
 */
#include "app/shell/StorageFolders.h"

#include "platform/files/UserFolders.h"

namespace nimbrel {

namespace {

constexpr const char* programFolder = "Nimbrel";
constexpr const char* simulatedFolder = "Simulated";

}  // namespace

StorageFolders StorageFolders::person() {
    const std::filesystem::path config = UserFolders::configHome() / programFolder;
    return {.config = config,
            .state = UserFolders::stateHome() / programFolder,
            .earlierFolders = {UserFolders::dataHome() / programFolder},
            .earlierConfigDefaults = config / "defaults.conf"};
}

StorageFolders StorageFolders::simulatedRun() {
    const StorageFolders person = StorageFolders::person();
    // The nested earlier folder comes first, because the outer one cannot be empty while it still
    // holds the nested one.
    return {.config = person.config / simulatedFolder,
            .state = person.state / simulatedFolder,
            .earlierFolders = {person.earlierFolders.front() / simulatedFolder, person.earlierFolders.front()},
            .earlierConfigDefaults = std::nullopt};
}

}  // namespace nimbrel
