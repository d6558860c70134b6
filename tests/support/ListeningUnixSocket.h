#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace nimbrel::testing_support {

// A unix stream socket listening at `path` (closed on exec), for a test-side server. Throws std::runtime_error
// when it cannot be made.
inline int listeningUnixSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0 || ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(socket, 16) != 0) {
        if (socket >= 0) ::close(socket);
        throw std::runtime_error("the socket could not listen at " + path);
    }
    return socket;
}

}  // namespace nimbrel::testing_support
