#include "platform/files/LocalFileSystemClient.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files/FileDescriptor.h"
#include "platform/files/UserFolders.h"

namespace nimbrel {
namespace {

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// Makes a finished rename in the folder survive a power loss. Failure leaves the rename done.
void syncFolder(const std::filesystem::path& folder) {
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) {
        ::fsync(directory.get());
    }
}

// Writes the bytes to a new file named `file` (O_EXCL, so nothing is replaced), flushed to disk.
bool writeNewFile(const std::filesystem::path& file, const std::string& bytes) {
    FileDescriptor output(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (output.get() < 0) {
        return false;
    }
    if (!writeAll(output.get(), bytes) || ::fsync(output.get()) != 0 || !output.close()) {
        ::unlink(file.c_str());
        return false;
    }
    return true;
}

// A symbolic link chain longer than this is refused, as the kernel refuses one (ELOOP).
constexpr int maximumLinkHops = 40;

// The file that a write to `file` replaces: `file` itself, or where the chain of symbolic links that
// starts there ends, which need not exist (a dangling link is written through, so the link stays).
// Nothing when the chain loops or a link cannot be read.
std::optional<std::filesystem::path> resolvedTarget(const std::filesystem::path& file) {
    std::filesystem::path current = file;
    for (int hop = 0; hop <= maximumLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        std::error_code error;
        const auto target = std::filesystem::read_symlink(current, error);
        if (error) {
            return std::nullopt;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return std::nullopt;
}

// What stands at `file` (a path whose last part is not a link) for a write to replace.
struct ReplacedFile {
    // A regular file or nothing is there.
    bool replaceable = false;
    // The permission bits of the regular file there; nothing when none is.
    std::optional<mode_t> mode;
};

ReplacedFile replacedFileAt(const std::filesystem::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        return {errno == ENOENT, std::nullopt};
    }
    if (!S_ISREG(status.st_mode)) return {};
    return {true, status.st_mode & 0777};
}

// True when `file` (a path whose last part is not a link) is a regular file holding exactly `bytes`.
bool holdsExactly(const std::filesystem::path& file, const std::string& bytes) {
    FileDescriptor input(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (input.get() < 0 || ::fstat(input.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uintmax_t>(status.st_size) != bytes.size()) {
        return false;
    }
    // One byte more than expected is read, so that a file grown since fstat differs.
    std::string held(bytes.size() + 1, '\0');
    std::size_t count = 0;
    while (count < held.size()) {
        const auto read = ::read(input.get(), held.data() + count, held.size() - count);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            break;
        }
        count += static_cast<std::size_t>(read);
    }
    return count == bytes.size() && std::string_view(held).substr(0, count) == bytes;
}

// writeAtomically's temporary files beside `file`: this prefix, then the six letters and digits that
// mkstemp puts in place of "XXXXXX".
std::string temporaryPrefix(const std::filesystem::path& file) {
    return "." + file.filename().native() + ".";
}
constexpr std::size_t temporarySuffixLength = 6;

bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + temporarySuffixLength || !name.starts_with(prefix)) {
        return false;
    }
    return std::ranges::all_of(name.substr(prefix.size()), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// The parts of `folder` below `base`, when `base` holds it (at one level or more): compared part by part
// as written, a trailing separator aside. Nothing when a part below is "..", which leads back up.
std::optional<std::vector<std::filesystem::path>> partsBelow(const std::filesystem::path& folder,
                                                             const std::filesystem::path& base) {
    const auto written = [](const std::filesystem::path& path) {
        std::vector<std::filesystem::path> parts;
        for (const std::filesystem::path& part : path)
            if (!part.empty()) parts.push_back(part);
        return parts;
    };
    const std::vector<std::filesystem::path> folderParts = written(folder);
    const std::vector<std::filesystem::path> baseParts = written(base);
    if (folderParts.size() <= baseParts.size() ||
        !std::equal(baseParts.begin(), baseParts.end(), folderParts.begin())) {
        return std::nullopt;
    }
    std::vector<std::filesystem::path> below(folderParts.begin() + static_cast<std::ptrdiff_t>(baseParts.size()),
                                             folderParts.end());
    if (std::ranges::find(below, std::filesystem::path("..")) != below.end()) return std::nullopt;
    return below;
}

// The folder opened for reading its entries, only where no folder below the deepest base that holds it
// is a symbolic link (below the root, for a folder that no base holds): a folder reached through such a
// link may be another folder linked in, which another program keeps its files in. The base and what is
// above it are reached as they are. -1 where a part is a link or the folder cannot be opened.
int openFolderReachedWithoutLinks(const std::filesystem::path& folder,
                                  const std::vector<std::filesystem::path>& baseFolders) {
    std::filesystem::path start = folder.root_path();
    std::optional<std::vector<std::filesystem::path>> parts = partsBelow(folder, start);
    for (const std::filesystem::path& base : baseFolders) {
        auto below = partsBelow(folder, base);
        if (below && (!parts || below->size() < parts->size())) {
            start = base;
            parts = std::move(below);
        }
    }
    if (!parts) return -1;
    FileDescriptor reached(::open(start.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (const std::filesystem::path& part : *parts) {
        if (reached.get() < 0) return -1;
        reached = FileDescriptor(::openat(reached.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return reached.get() < 0 ? -1 : ::openat(reached.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Removes the user's regular files in the folder of `file` that are named like its temporary files.
// Entries are examined without following links; anything but a regular file stays, and so does a file of
// another owner, which this program did not make. A folder reached through a link below its base is left
// alone.
void removeTemporaryFilesBeside(const std::filesystem::path& file,
                                const std::vector<std::filesystem::path>& baseFolders) {
    const int folder = openFolderReachedWithoutLinks(file.parent_path(), baseFolders);
    if (folder < 0) {
        return;
    }
    // closedir closes the folder's descriptor as well.
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(folder), ::closedir);
    if (!entries) {
        ::close(folder);
        return;
    }
    const std::string prefix = temporaryPrefix(file);
    while (const dirent* entry = ::readdir(entries.get())) {
        struct stat status {};
        if (isTemporaryName(entry->d_name, prefix) &&
            ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid()) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
}

}  // namespace

LocalFileSystemClient::LocalFileSystemClient(std::vector<std::filesystem::path> baseFolders)
    : baseFolders_(std::move(baseFolders)) {}

std::vector<std::filesystem::path> LocalFileSystemClient::defaultBaseFolders() {
    return {UserFolders::configHome(), UserFolders::stateHome(), UserFolders::dataHome()};
}

FileSystemClient::ReadResult LocalFileSystemClient::read(const std::filesystem::path& file,
                                                         std::size_t maximumSize) const {
    // Opening without blocking keeps a named pipe from holding the caller until a writer comes; the
    // checks run on the open descriptor, so what is read is what was checked.
    FileDescriptor input(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (input.get() < 0) {
        return {errno == ENOENT ? ReadResult::Status::missing : ReadResult::Status::failed, {}};
    }
    struct stat status {};
    if (::fstat(input.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uintmax_t>(status.st_size) > maximumSize) {
        return {ReadResult::Status::failed, {}};
    }
    // The file may grow after fstat: one byte past the limit is enough to tell.
    ReadResult result{ReadResult::Status::read, {}};
    char buffer[16384];
    for (;;) {
        const std::size_t room = maximumSize - result.bytes.size();
        const std::size_t wanted = room < sizeof buffer ? room + 1 : sizeof buffer;
        const auto count = ::read(input.get(), buffer, wanted);
        if (count == 0) {
            return result;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {ReadResult::Status::failed, {}};
        }
        result.bytes.append(buffer, static_cast<std::size_t>(count));
        if (result.bytes.size() > maximumSize) {
            return {ReadResult::Status::failed, {}};
        }
    }
}

bool LocalFileSystemClient::isSymbolicLink(const std::filesystem::path& file) const {
    struct stat status {};
    return ::lstat(file.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool LocalFileSystemClient::writeAtomically(const std::filesystem::path& file, const std::string& bytes) {
    // A link stays a link: its target is replaced, from a temporary file beside the target. Only a
    // regular file is replaced; a pipe, a device, a socket or a folder stays as it is.
    const auto target = resolvedTarget(file);
    const ReplacedFile replaced = target ? replacedFileAt(*target) : ReplacedFile{};
    if (!replaced.replaceable) {
        return false;
    }
    // A file that already holds the bytes is left untouched: nothing to write, nothing to flush.
    if (holdsExactly(*target, bytes)) {
        return true;
    }
    std::string temporary = (target->parent_path() / (temporaryPrefix(*target) + "XXXXXX")).string();
    FileDescriptor output(::mkstemp(temporary.data()));
    if (output.get() < 0) {
        return false;
    }
    // The file keeps its mode; a new one is the user's alone, as mkstemp makes it. A mode that cannot
    // be given leaves the user's alone.
    if (replaced.mode) ::fchmod(output.get(), *replaced.mode);
    const bool written = writeAll(output.get(), bytes) && ::fsync(output.get()) == 0;
    if (!output.close() || !written || ::rename(temporary.c_str(), target->c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target->parent_path());
    return true;
}

bool LocalFileSystemClient::move(const std::filesystem::path& from, const std::filesystem::path& to) {
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0 || S_ISLNK(status.st_mode) ||
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        return false;
    }
    syncFolder(to.parent_path());
    return true;
}

bool LocalFileSystemClient::copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    const auto source = read(from);
    if (source.status != ReadResult::Status::read || !writeNewFile(to, source.bytes)) {
        return false;
    }
    syncFolder(to.parent_path());
    return true;
}

bool LocalFileSystemClient::remove(const std::filesystem::path& file) {
    return ::unlink(file.c_str()) == 0;
}

bool LocalFileSystemClient::hasRoom(const std::filesystem::path& file) const {
    struct statvfs counts {};
    if (::statvfs(file.c_str(), &counts) != 0 && ::statvfs(file.parent_path().c_str(), &counts) != 0) return true;
    // A file system that counts no blocks or no files (procfs, some network ones) tells nothing of that room.
    const bool blocksLeft = counts.f_blocks == 0 || counts.f_bavail > 0;
    const bool filesLeft = counts.f_files == 0 || counts.f_favail > 0;
    return (counts.f_flag & ST_RDONLY) == 0 && blocksLeft && filesLeft;
}

void LocalFileSystemClient::removeTemporaryFiles(const std::filesystem::path& file) {
    removeTemporaryFilesBeside(file, baseFolders_);
}

}  // namespace nimbrel
