#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace nimbrel {

// The program's own folders in the user's XDG base folders: "Nimbrel" in the config home for the
// settings, and in the state home for what one run leaves to the next (the timer, the state file, the
// lock card's report). A run on the simulated system (the demo, a scenario) keeps its files in
// "Simulated" inside each, so that it never changes the person's. Resolving creates nothing.
struct StorageFolders {
    // "settings.json" and its set-aside copies.
    std::filesystem::path config;
    // "timer.json", "defaults.conf", "lock-space-diagnostics.txt" and a simulated run's Focus store.
    std::filesystem::path state;
    // Where earlier versions kept these files ("Nimbrel" in the data home, "Simulated" inside it for a
    // simulated run), innermost first: each is removed once the move left it empty.
    std::vector<std::filesystem::path> earlierFolders;
    // The second state file of earlier versions, which held the settings window's frame and tab
    // and the dismissed installation warning: "defaults.conf" in the config folder of a person's run.
    std::optional<std::filesystem::path> earlierConfigDefaults;

    // The person's own folders.
    static StorageFolders person();
    // Those of a run on the simulated system.
    static StorageFolders simulatedRun();
};

}  // namespace nimbrel
