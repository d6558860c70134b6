#pragma once

#include <filesystem>

namespace nimbrel::PrivateFolders {

// Makes the folder, and every missing folder above it, open to the user only (mode 0700, as the XDG base
// directory rules ask of the folders a program makes); folders already there keep their modes. True when
// a folder, or a link to one, stands at the path at the end; when false, errno tells why. Never throws.
bool make(const std::filesystem::path& folder);

// For a folder that is the program's alone: true when a folder of the user's own stands at the path
// itself (not a link) and is open to the user only, made so here where it was open to others. Nothing
// else at the path is touched. Never throws.
bool keepPrivate(const std::filesystem::path& folder);

}  // namespace nimbrel::PrivateFolders
