#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

namespace nimbrel::testing_support {

// Runs `work` on a thread of its own that sees a tmpfs mounted at `folder` with the `options` (tmpfs's "size=",
// "nr_inodes="), in a mount namespace of that thread's own: no other thread or process sees the file system, and
// it goes with the thread. Answers why the file system could not be mounted (mounting needs root), or nothing
// once `work` ran.
inline std::string withPrivateTmpfs(const std::filesystem::path& folder, const std::string& options,
                                    const std::function<void()>& work) {
    std::string failure;
    std::thread([&] {
        const auto failed = [&](const char* step) {
            failure = std::string(step) + ": " + std::generic_category().message(errno);
        };
        if (::unshare(CLONE_NEWNS) != 0) return failed("no mount namespace of its own");
        // Nothing mounted from here on reaches the namespace the thread came from.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failed("no private mounts");
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return failed("no tmpfs mounted");
        work();
    }).join();
    return failure;
}

}  // namespace nimbrel::testing_support
