/*
 * Asks the kernel through SO_PEERCRED who is at the other end of a socket; the ids and the
 * same-user test all rest on one lookup helper, which asks afresh on each call.
 */
#include "platform/unix/PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace nimbrel::PeerCredentials {

namespace {

std::optional<ucred> credentials(int socketDescriptor) {
    ucred peer{};
    socklen_t length = sizeof(peer);
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof(peer)) {
        return std::nullopt;
    }
    return peer;
}

}  // namespace

std::optional<uid_t> peerUserID(int socketDescriptor) {
    const auto peer = credentials(socketDescriptor);
    return peer ? std::optional<uid_t>(peer->uid) : std::nullopt;
}

std::optional<pid_t> peerProcessID(int socketDescriptor) {
    const auto peer = credentials(socketDescriptor);
    return peer ? std::optional<pid_t>(peer->pid) : std::nullopt;
}

bool isSameUser(int socketDescriptor) {
    // An empty optional equals no uid, so a failed lookup counts as a different user.
    return peerUserID(socketDescriptor) == ::getuid();
}

}  // namespace nimbrel::PeerCredentials
