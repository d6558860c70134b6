#pragma once

#include <filesystem>

namespace nimbrel::PrivateFolders {

// Makes the folder, and every missing folder above it, open to the user only (mode 0700, as the XDG base
// directory rules ask of the folders a program makes); folders already there keep their modes. True when
// a folder, or a link to one, stands at the path at the end. Never throws.
bool make(const std::filesystem::path& folder);

}  // namespace nimbrel::PrivateFolders
