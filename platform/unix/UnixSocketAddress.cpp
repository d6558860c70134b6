#include "platform/unix/UnixSocketAddress.h"

#include <cerrno>
#include <string>

#include <sys/socket.h>

namespace nimbrel {

std::optional<sockaddr_un> unixSocketAddress(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // An empty name would be an address in the abstract namespace, not a file.
    if (text.empty()) {
        errno = ENOENT;
        return std::nullopt;
    }
    // The terminating zero must fit too.
    if (text.size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    text.copy(address.sun_path, text.size());
    return address;
}

}  // namespace nimbrel
