#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace nimbrel {

// The shelf's rules for what stands at a path, asked of the file system. Every call survives every
// failure the system reports and may block as long as the file system does; any thread.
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

}  // namespace ShelfFiles

}  // namespace nimbrel
