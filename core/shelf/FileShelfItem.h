#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/time/WallInstant.h"

namespace nimbrel {

// One file or folder on the shelf. Its identity is its resolved path, so two items never share one.
struct FileShelfItem {
    // The path of `url` as text.
    std::string id;
    // The path as added: absolute, without "." and ".." components, symbolic links resolved.
    std::filesystem::path url;
    // When the add that made the item ran; the items of one add share it.
    WallInstant addedAt;
    // True only when the file system reported a directory.
    bool isDirectory = false;
    // The size the file system reported; absent for folders and when it could not be read.
    std::optional<std::int64_t> byteSize;

    bool operator==(const FileShelfItem&) const = default;
};

}  // namespace nimbrel
