/*
 * Asks the file system through the overloads that report an error code instead of throwing, and
 * turns a failure into none, false or empty facts. Each question is asked separately, so a file
 * may change between two of them.
 */
#include "platform/shelf/ShelfFiles.h"

#include <system_error>

#include <unistd.h>

namespace nimbrel::ShelfFiles {

std::optional<std::filesystem::path> resolved(const std::filesystem::path& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    if (error) {
        return std::nullopt;
    }
    // Dots go first, by text alone, and links after: /a/link/../b becomes /a/b wherever link
    // points. Fails when nothing is there.
    auto canonical = std::filesystem::canonical(absolute.lexically_normal(), error);
    if (error) {
        return std::nullopt;
    }
    return canonical;
}

bool isPresent(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        return false;
    }
    const bool usableKind = status.type() == std::filesystem::file_type::regular ||
                            status.type() == std::filesystem::file_type::directory;
    return usableKind && ::access(path.c_str(), R_OK) == 0;
}

Facts facts(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        return {};
    }
    if (status.type() == std::filesystem::file_type::directory) {
        return {.isDirectory = true, .byteSize = std::nullopt};
    }
    // A file that vanishes after the status call gets empty facts, like one that was not there at
    // all.
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return {};
    }
    return {.isDirectory = false, .byteSize = static_cast<std::int64_t>(size)};
}

}  // namespace nimbrel::ShelfFiles
