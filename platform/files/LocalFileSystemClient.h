#pragma once

#include <filesystem>
#include <vector>

#include "platform/files/FileSystemClient.h"

namespace nimbrel {

// The computer's own file system, through POSIX calls. A file that a write makes is readable and
// writable by the user only; a file that a write replaces keeps its mode. A write through a symbolic link
// replaces the link's target when it is a regular file (a dangling link's target is created) and keeps
// the link; a link is never moved, so a caller setting it aside copies it instead.
class LocalFileSystemClient final : public FileSystemClient {
public:
    // The base folders that hold the program's own folders, where temporary files are tidied: by default
    // the user's config, state and data homes. A link at a base or above it is the person's layout (a
    // home folder or /home kept elsewhere); a link below it may lead to another program's folder.
    explicit LocalFileSystemClient(std::vector<std::filesystem::path> baseFolders = defaultBaseFolders());

    static std::vector<std::filesystem::path> defaultBaseFolders();

    ReadResult read(const std::filesystem::path& file, std::size_t maximumSize = maximumReadSize) const override;
    bool isSymbolicLink(const std::filesystem::path& file) const override;
    bool writeAtomically(const std::filesystem::path& file, const std::string& bytes) override;
    bool move(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool copy(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool remove(const std::filesystem::path& file) override;
    bool hasRoom(const std::filesystem::path& file) const override;
    void removeTemporaryFiles(const std::filesystem::path& file) override;

private:
    std::vector<std::filesystem::path> baseFolders_;
};

}  // namespace nimbrel
