// A slow disk for a copy of the program under test, preloaded into it (LD_PRELOAD): each fsync of one of
// the folders that $NIMBREL_SLOW_DISK_FOLDERS names (separated by colons), or of a file directly in one,
// first waits $NIMBREL_SLOW_DISK_MILLISECONDS, as a disk that takes its time to make a write lasting would;
// where $NIMBREL_SLOW_DISK_HELD_BY names a file, it waits for as long as that file is there instead (a
// disk stalled until the test lets it go).
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

bool isInSlowFolder(int descriptor) {
    const char* const folders = std::getenv("NIMBREL_SLOW_DISK_FOLDERS");
    if (folders == nullptr) return false;
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    if (length <= 0) return false;
    const std::string_view path(target, static_cast<std::size_t>(length));
    const std::string_view folder = path.substr(0, path.rfind('/'));
    for (std::string_view rest = folders; !rest.empty();) {
        const std::size_t end = std::min(rest.find(':'), rest.size());
        const std::string_view slow = rest.substr(0, end);
        if (!slow.empty() && (path == slow || folder == slow)) return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

}  // namespace

extern "C" int fsync(int descriptor) {
    using Fsync = int (*)(int);
    static const auto next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (isInSlowFolder(descriptor)) {
        if (const char* const heldBy = std::getenv("NIMBREL_SLOW_DISK_HELD_BY")) {
            while (::access(heldBy, F_OK) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            const char* const milliseconds = std::getenv("NIMBREL_SLOW_DISK_MILLISECONDS");
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds ? std::atol(milliseconds) : 0));
        }
    }
    return next(descriptor);
}
