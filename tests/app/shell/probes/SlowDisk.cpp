// A slow disk for a copy of the program under test, preloaded into it (LD_PRELOAD): each fsync of a file
// whose path begins with $NIMBREL_SLOW_DISK_FOLDER first waits $NIMBREL_SLOW_DISK_MILLISECONDS, as a
// disk that takes its time to make a write lasting would.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

bool isInSlowFolder(int descriptor) {
    const char* const folder = std::getenv("NIMBREL_SLOW_DISK_FOLDER");
    if (folder == nullptr || *folder == '\0') return false;
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path);
    return length > 0 && std::string_view(path, static_cast<std::size_t>(length)).starts_with(folder);
}

}  // namespace

extern "C" int fsync(int descriptor) {
    using Fsync = int (*)(int);
    static const auto next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (isInSlowFolder(descriptor)) {
        const char* const milliseconds = std::getenv("NIMBREL_SLOW_DISK_MILLISECONDS");
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds ? std::atol(milliseconds) : 0));
    }
    return next(descriptor);
}
