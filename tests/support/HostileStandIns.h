#pragma once

#include <sys/stat.h>

#include <array>
#include <filesystem>

#include "platform/files/FileSystemClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// What may stand at a file's place that a reader must refuse at once, without blocking on it or reading
// it whole, and leave where it is.
struct HostileStandIn {
    const char* name;
    void (*place)(const std::filesystem::path& file);
    bool (*isInPlace)(const std::filesystem::path& file);
};

inline const std::array<HostileStandIn, 3>& hostileStandIns() {
    static const std::array<HostileStandIn, 3> standIns{{
        {"a named pipe", [](const std::filesystem::path& file) { ::mkfifo(file.c_str(), 0600); },
         [](const std::filesystem::path& file) {
             return std::filesystem::is_fifo(std::filesystem::symlink_status(file));
         }},
        {"a link to /dev/zero",
         [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); },
         [](const std::filesystem::path& file) { return std::filesystem::read_symlink(file) == "/dev/zero"; }},
        {"a file one byte over the read limit",
         [](const std::filesystem::path& file) {
             writeFile(file, "");
             std::filesystem::resize_file(file, FileSystemClient::maximumReadSize + 1);
         },
         [](const std::filesystem::path& file) {
             return std::filesystem::file_size(file) == FileSystemClient::maximumReadSize + 1;
         }},
    }};
    return standIns;
}

}  // namespace nimbrel::testing_support
