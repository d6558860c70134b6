#pragma once

#include <filesystem>

namespace nimbrel::StoragePaths {

// The application's own folder: "Nimbrel" inside the user's application-support folder. Not created.
std::filesystem::path applicationSupportDirectory();

// Where a run on the simulated system (the demo, a scenario) keeps its settings, its timer and its Focus
// store: "Simulated" in the application folder, so that such a run never changes the person's own.
std::filesystem::path simulatedRunDirectory();

}  // namespace nimbrel::StoragePaths
