#include "platform/files/FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace nimbrel {

std::optional<FileLock> FileLock::open(const std::filesystem::path& path) {
    // Non-blocking, so that a FIFO put in its place cannot hold the opening up.
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    struct stat status {};
    if (!file.isValid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileLock(std::move(file));
}

bool FileLock::tryLock() {
    int result = -1;
    do {
        result = ::flock(file_.get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

}  // namespace nimbrel
