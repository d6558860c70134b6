#pragma once

#include <optional>

#include <sys/types.h>

namespace nimbrel::PeerCredentials {

// The user id of the process at the other end of a connected local socket, as the kernel recorded it
// when the connection was made; nothing when the descriptor is not such a socket.
std::optional<uid_t> peerUserID(int socketDescriptor);

// The process at the other end, as the kernel recorded it when the connection was made; nothing when the
// descriptor is not such a socket.
std::optional<pid_t> peerProcessID(int socketDescriptor);

// Whether the other end runs as the same user as this process.
bool isSameUser(int socketDescriptor);

}  // namespace nimbrel::PeerCredentials
