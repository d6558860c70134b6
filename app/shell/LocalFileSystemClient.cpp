/*
 * Carries out file operations with direct system calls and reports their failures by return value.
 * New contents are flushed to disk first, and the folder entry is synced after that. A copy is a
 * full read into memory followed by a write to a new file.
 */
#include "app/shell/LocalFileSystemClient.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace nimbrel {
namespace {

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const noexcept { return fd_; }
    // Closes now; false when closing reported a failure (a write that did not reach the file).
    bool close() noexcept {
        const int fd = fd_;
        // Cleared before closing, so the destructor does not close the same number again, which
        // another thread may have been given by then.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take only part: if 4 of 10 bytes go out, the next round sends the remaining
        // 6 from offset 4.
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
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) {
        ::fsync(directory.get());
    }
}

// Writes the bytes to a new file named `file` (O_EXCL, so nothing is replaced), flushed to disk.
bool writeNewFile(const std::filesystem::path& file, const std::string& bytes) {
    Descriptor output(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (output.get() < 0) {
        return false;
    }
    // A partial file is removed, since O_EXCL would make the next attempt at this name fail. A
    // file that was there before is not touched, because then the open above has already failed.
    if (!writeAll(output.get(), bytes) || ::fsync(output.get()) != 0 || !output.close()) {
        ::unlink(file.c_str());
        return false;
    }
    return true;
}

}  // namespace

FileSystemClient::ReadResult LocalFileSystemClient::read(const std::filesystem::path& file) const {
    Descriptor input(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0) {
        // Only a file that does not exist counts as missing; one that may not be opened, for
        // instance, counts as failed.
        return {errno == ENOENT ? ReadResult::Status::missing : ReadResult::Status::failed, {}};
    }
    ReadResult result{ReadResult::Status::read, {}};
    char buffer[16384];
    for (;;) {
        const auto count = ::read(input.get(), buffer, sizeof buffer);
        if (count == 0) {
            return result;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The bytes read so far are dropped, so a caller never takes part of a file for the
            // whole.
            return {ReadResult::Status::failed, {}};
        }
        result.bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

bool LocalFileSystemClient::writeAtomically(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary file sits in the target's folder because a rename cannot cross file systems.
    // For "a.json" the pattern is ".a.json.XXXXXX", and mkstemp writes the name it chose back into
    // this string.
    std::string temporary = (file.parent_path() / ("." + file.filename().native() + ".XXXXXX")).string();
    Descriptor output(::mkstemp(temporary.data()));
    if (output.get() < 0) {
        return false;
    }
    const bool written = writeAll(output.get(), bytes) && ::fsync(output.get()) == 0;
    // Closing comes first in the condition so that it also happens after a failed write. The
    // rename comes last: until then the target keeps its old contents.
    if (!output.close() || !written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(file.parent_path());
    return true;
}

bool LocalFileSystemClient::move(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The kernel checks for an existing target and renames in one step, so a file created
    // meanwhile is not overwritten; the move fails instead.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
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

// False also when there was no such file.
bool LocalFileSystemClient::remove(const std::filesystem::path& file) { return ::unlink(file.c_str()) == 0; }

}  // namespace nimbrel
