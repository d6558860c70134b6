#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nimbrel {

// What the shelf asks the file system. Every call survives every failure the system reports; any
// thread.
namespace ShelfFiles {

// What the file system says of a path, as an item keeps it.
struct Facts {
    bool isDirectory = false;
    // Absent for folders and when it could not be read.
    std::optional<std::int64_t> byteSize;
};

// The path made absolute, without "." and ".." components and with its symbolic links resolved; none
// when nothing is at it.
std::optional<std::filesystem::path> resolved(const std::filesystem::path& path);
// Something readable that is a regular file or a folder. A vanished path, an unreadable one, a pipe, a
// socket or a device is missing.
bool isPresent(const std::filesystem::path& path);
Facts facts(const std::filesystem::path& path);
// The paths (as text) among the given ones that are missing.
std::set<std::string> missingPaths(const std::vector<std::filesystem::path>& paths);

}  // namespace ShelfFiles

}  // namespace nimbrel
