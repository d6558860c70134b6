#pragma once

#include <filesystem>

namespace nimbrel {

// Where each file the program keeps is in this run: in its StorageFolders, or where an earlier version
// kept it when it could not be moved from there (StorageRelocation).
struct StorageLocations {
    // "settings.json" and its set-aside copies.
    std::filesystem::path settingsFolder;
    // "timer.json".
    std::filesystem::path timerFolder;
    // The state file ("defaults.conf").
    std::filesystem::path defaultsFile;
    // The lock card's report and a simulated run's Focus store.
    std::filesystem::path stateFolder;

    bool operator==(const StorageLocations&) const = default;
};

}  // namespace nimbrel
