#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace nimbrel {

// The file operations the shell's stores need, behind an interface so that tests can make any one of
// them fail. Paths are absolute; nothing here throws.
class FileSystemClient {
public:
    // What reading a whole file gave.
    struct ReadResult {
        enum class Status { read, missing, failed };
        Status status = Status::missing;
        // The file's bytes when `status` is `read`.
        std::string bytes;
    };

    // Far above any document the program keeps, far below what would exhaust memory.
    static constexpr std::size_t maximumReadSize = std::size_t{16} << 20;

    virtual ~FileSystemClient() = default;

    // `missing` only when nothing exists at the path; anything that stands there but cannot be read
    // whole (no access, not a regular file, more than `maximumSize` bytes, an input error) is `failed`.
    // Never blocks on what stands at the path: a named pipe or a device is `failed` at once.
    virtual ReadResult read(const std::filesystem::path& file, std::size_t maximumSize = maximumReadSize) const = 0;
    // True when a symbolic link stands at the path (whatever it leads to, or nothing).
    virtual bool isSymbolicLink(const std::filesystem::path& file) const = 0;
    // Replaces the file whole or not at all: the bytes go to a new file in the same folder, reach the
    // disk, and only then take the file's name. When the file is a symbolic link, its target is
    // replaced so and the link stays. Only a regular file is replaced: when the file or its link's
    // target is a named pipe, a device, a socket or a folder, nothing is written. A file that already
    // holds exactly the bytes is left untouched. False when the file could not be given the bytes.
    virtual bool writeAtomically(const std::filesystem::path& file, const std::string& bytes) = 0;
    // Renames within one file system; never replaces an existing destination and never moves a symbolic
    // link (a caller copies it instead). False when nothing moved.
    virtual bool move(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Copies the file's bytes to a new file; never replaces an existing destination.
    virtual bool copy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // False when the file was there and could not be removed, or was not there.
    virtual bool remove(const std::filesystem::path& file) = 0;
    // Whether the file system that holds the file (through a link, its target's; the folder's while the
    // file is not there) has room left for the user's files: false only when it tells that none is left
    // (no free block, no free file, or mounted read-only), true when that cannot be told (no folder yet, a
    // file system that counts no room). Reads the file system's counts only: nothing is opened or written.
    virtual bool hasRoom(const std::filesystem::path& file) const = 0;
    // Removes the temporary files that writeAtomically left beside the file when the process was killed
    // during a write: only the user's regular files named as its own temporary files, never following a
    // link. Beside a link's target, and in a folder reached through a link below the base folder that
    // holds it (a program's folder linked in as the file's folder or one holding it, where another program
    // may keep a file of the same name), nothing is removed; links at the base and above it are the
    // person's layout. A folder that no base holds must be reached without a link at any level. Nothing
    // is reported.
    virtual void removeTemporaryFiles(const std::filesystem::path& file) = 0;
};

}  // namespace nimbrel
