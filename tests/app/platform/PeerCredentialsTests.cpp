/*
 * Checks what PeerCredentials tells from a file descriptor, using real sockets. A socket pair
 * inside one process must give that process's own user and process ids, and a pipe shows the
 * answer for a descriptor that is no socket: no value, and not the same user. The other case forks
 * a client that gives up root before it connects to a listening socket, so it runs only as root
 * and is skipped otherwise.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/unix/PeerCredentials.h"

namespace nimbrel {
namespace {

TEST(PeerCredentials, ReadsTheUserBehindALocalSocket) {
    std::array<int, 2> ends{};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()), 0);
    // This process made both ends, so it is its own peer whichever end is asked.
    EXPECT_EQ(PeerCredentials::peerUserID(ends[0]), ::getuid());
    EXPECT_EQ(PeerCredentials::peerProcessID(ends[0]), ::getpid());
    EXPECT_TRUE(PeerCredentials::isSameUser(ends[1]));
    ::close(ends[0]);
    ::close(ends[1]);

    std::array<int, 2> pipeEnds{};
    ASSERT_EQ(::pipe(pipeEnds.data()), 0);
    EXPECT_EQ(PeerCredentials::peerUserID(pipeEnds[0]), std::nullopt) << "not a socket";
    EXPECT_EQ(PeerCredentials::peerProcessID(pipeEnds[0]), std::nullopt);
    EXPECT_FALSE(PeerCredentials::isSameUser(pipeEnds[0]));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// Needs root to run the client as another user.
TEST(PeerCredentials, TellsAnotherUsersConnection) {
    if (::getuid() != 0) {
        GTEST_SKIP() << "needs root to connect as another user";
    }
    const std::string path = "/tmp/nimbrel-peer-" + std::to_string(::getpid()) + ".socket";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::unlink(path.c_str());
    ASSERT_EQ(::bind(server, generic, sizeof(address)), 0);
    ::chmod(path.c_str(), 0777);
    ASSERT_EQ(::listen(server, 1), 0);

    // The socket already listens here, so the child's connect is queued even if the parent has not
    // reached accept yet.
    const pid_t child = ::fork();
    if (child == 0) {
        const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The user changes before the connect, because the server is told the user the client had
        // when it connected.
        const bool ok = ::setuid(65534) == 0 && ::connect(client, generic, sizeof(address)) == 0;
        ::_exit(ok ? 0 : 1);
    }
    const int accepted = ::accept(server, nullptr, nullptr);
    EXPECT_EQ(PeerCredentials::peerUserID(accepted), 65534u);
    EXPECT_FALSE(PeerCredentials::isSameUser(accepted));
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(accepted);
    ::close(server);
    ::unlink(path.c_str());
}

}  // namespace
}  // namespace nimbrel
