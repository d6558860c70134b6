#include "platform/unix/PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace nimbrel::PeerCredentials {

std::optional<uid_t> peerUserID(int socketDescriptor) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials)) {
        return std::nullopt;
    }
    return credentials.uid;
}

bool isSameUser(int socketDescriptor) {
    return peerUserID(socketDescriptor) == ::getuid();
}

}  // namespace nimbrel::PeerCredentials
