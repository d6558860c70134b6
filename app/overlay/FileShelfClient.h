#pragma once

#include <filesystem>
#include <vector>

namespace nimbrel {

// What the island hands the file shelf: files dropped on it, in drop order. The shelf decides which it
// keeps. Main thread only.
class FileShelfClient {
public:
    virtual ~FileShelfClient() = default;

    // Absolute paths, not yet looked at: the shelf keeps those of present files and folders.
    virtual void add(const std::vector<std::filesystem::path>& files) = 0;

protected:
    FileShelfClient() = default;
    FileShelfClient(const FileShelfClient&) = default;
    FileShelfClient& operator=(const FileShelfClient&) = default;
};

}  // namespace nimbrel
