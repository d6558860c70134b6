#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/files/FileDescriptor.h"

namespace nimbrel {

// An exclusive lock on a file, shared by every process of the user that opens the same file (an
// advisory flock). It is held from a successful tryLock() until the lock goes or the process ends,
// whichever comes first; a process that ends in any way lets it go.
class FileLock {
public:
    // Opens the file at `path`, creating it readable and writable by the user only. Nothing when it
    // cannot be opened or is not a regular file (a link is not followed).
    static std::optional<FileLock> open(const std::filesystem::path& path);

    // Takes the lock without waiting; false while another holder has it. Taking it again is true.
    bool tryLock();

private:
    explicit FileLock(FileDescriptor file) : file_(std::move(file)) {}

    FileDescriptor file_;
};

}  // namespace nimbrel
