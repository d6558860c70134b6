#pragma once

#include <filesystem>
#include <optional>

#include "platform/shelf/ShelfFiles.h"

namespace nimbrel {

// What the shelf asks the file system about its files. An answer takes as long as the file system
// does (a network mount that hangs), so the shelf asks on its background executor only, never on the
// main thread. Any thread.
class ShelfFileSystem {
public:
    // A file as the shelf keeps it.
    struct Entry {
        // Absolute, without "." and ".." components, with its symbolic links resolved.
        std::filesystem::path path;
        ShelfFiles::Facts facts;
    };

    virtual ~ShelfFileSystem() = default;

    // The file or folder at the path, resolved, when it is present; none otherwise.
    virtual std::optional<Entry> entry(const std::filesystem::path& path) const = 0;
    // Whether something readable that is a regular file or a folder stands at the path.
    virtual bool isPresent(const std::filesystem::path& path) const = 0;

protected:
    ShelfFileSystem() = default;
    ShelfFileSystem(const ShelfFileSystem&) = default;
    ShelfFileSystem& operator=(const ShelfFileSystem&) = default;
};

// The machine's own file system, by the shelf's rules (ShelfFiles).
class LocalShelfFileSystem final : public ShelfFileSystem {
public:
    std::optional<Entry> entry(const std::filesystem::path& path) const override;
    bool isPresent(const std::filesystem::path& path) const override { return ShelfFiles::isPresent(path); }
};

}  // namespace nimbrel
