#pragma once

#include <filesystem>
#include <optional>

#include <sys/un.h>

namespace nimbrel {

// The address of the Unix socket at `path`; nothing, with errno set, when the path is empty (ENOENT) or
// does not fit in one (ENAMETOOLONG).
std::optional<sockaddr_un> unixSocketAddress(const std::filesystem::path& path);

}  // namespace nimbrel
