#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// A listening unix socket that never answers: the system completes connections to it, and what clients
// send stays unread, as with a server that has hung. Closed with the object.
class SilentUnixServer {
public:
    // Throws std::runtime_error when the socket cannot be made.
    SilentUnixServer() {
        const std::string path = (folder_ / "native").string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long");
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(socket_, 16) != 0) {
            throw std::runtime_error("the silent socket could not listen");
        }
    }
    ~SilentUnixServer() {
        if (socket_ >= 0) ::close(socket_);
    }
    SilentUnixServer(const SilentUnixServer&) = delete;
    SilentUnixServer& operator=(const SilentUnixServer&) = delete;

    // Whether a client has connected.
    bool isApproached() const {
        pollfd waiting{.fd = socket_, .events = POLLIN, .revents = 0};
        return ::poll(&waiting, 1, 0) > 0;
    }

    // The address as the sound server's clients take it.
    std::string address() const { return "unix:" + (folder_ / "native").string(); }

private:
    ScratchFolder folder_;
    int socket_ = -1;
};

}  // namespace nimbrel::testing_support
