#pragma once

#include <filesystem>

namespace nimbrel::StoragePaths {

// The application's own folder: "Nimbrel" inside the user's application-support folder. Not created.
std::filesystem::path applicationSupportDirectory();

// Creates the folder with every missing parent. True when the folder exists afterwards, including when
// it existed already; false when it could not be created (for example a file stands in the way).
bool ensureDirectoryExists(const std::filesystem::path& directory);

}  // namespace nimbrel::StoragePaths
