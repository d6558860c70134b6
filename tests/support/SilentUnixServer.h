#pragma once

#include <poll.h>
#include <unistd.h>

#include <string>

#include "tests/support/ListeningUnixSocket.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// A listening unix socket that never answers: the system completes connections to it, and what clients
// send stays unread, as with a server that has hung. Closed with the object.
class SilentUnixServer {
public:
    // Throws std::runtime_error when the socket cannot be made.
    SilentUnixServer() : socket_(listeningUnixSocket((folder_ / "native").string())) {}
    ~SilentUnixServer() { ::close(socket_); }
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
    int socket_;
};

}  // namespace nimbrel::testing_support
