/*
 * Runs a line exchange over a non-blocking Unix stream socket. sendAll writes first and polls only
 * when the socket would block, while readLine polls before each receive; both wait through
 * waitFor, bounded by the caller's deadline. Bytes received beyond one line stay in pending_ for
 * the next readLine. Once closed_ is set it stays set and stops sends and receives, but lines
 * already buffered can still be read.
 */
#include "platform/unix/UnixSocketClient.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <thread>
#include <utility>

#include <poll.h>
#include <sys/socket.h>

#include "platform/unix/UnixSocketAddress.h"

namespace nimbrel {

namespace {

// How long a connection attempt rests while the listener's backlog is full: a non-blocking connection
// to a Unix socket cannot wait for room, only try again.
constexpr std::chrono::milliseconds backlogRetryDelay(10);

// Read at once from the socket, at most.
constexpr std::size_t chunkSize = 256;

bool isTransient(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

std::optional<UnixSocketClient> UnixSocketClient::connect(const std::filesystem::path& path,
                                                          std::chrono::milliseconds patience) {
    const std::optional<sockaddr_un> address = unixSocketAddress(path);
    if (!address) {
        return std::nullopt;
    }
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.isValid()) {
        return std::nullopt;
    }
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0) {
            return UnixSocketClient(std::move(socket));
        }
        int error = errno;
        // An attempt a signal interrupted may have connected all the same.
        if (error == EISCONN) {
            return UnixSocketClient(std::move(socket));
        }
        // Sleeps the shorter of 10 ms and the time left: with 4 ms to go it sleeps 4 ms, then
        // tries again. Zero patience still gets one attempt.
        if (isTransient(error) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::min<Clock::duration>(backlogRetryDelay, deadline - Clock::now()));
            continue;
        }
        if (error == EAGAIN || error == EWOULDBLOCK) {
            error = ETIMEDOUT;
        }
        // Closed before errno is set, because closing may change the errno the caller is to read.
        socket.close();
        errno = error;
        return std::nullopt;
    }
}

short UnixSocketClient::waitFor(short events, Clock::time_point deadline) const {
    pollfd watched{.fd = socket_.get(), .events = events, .revents = 0};
    for (;;) {
        // Rounded up, so that 0.3 ms left waits 1 ms instead of becoming a poll of 0 that returns
        // early. A deadline already past becomes 0, a look without waiting.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const int ready = ::poll(&watched, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready > 0) {
            return watched.revents;
        }
        if (ready == 0 || errno != EINTR) {
            return 0;
        }
    }
}

bool UnixSocketClient::sendAll(std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty() && !closed_) {
        const auto count = ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
        } else if (count < 0 && isTransient(errno)) {
            // The send comes before this check, so bytes the socket takes at once go out even
            // after the deadline. On false, part of the bytes may have been sent.
            if (Clock::now() >= deadline || waitFor(POLLOUT, deadline) == 0) {
                return false;
            }
        } else {
            closed_ = true;
        }
    }
    return bytes.empty();
}

std::optional<std::string> UnixSocketClient::readLine(std::size_t maximumLength, Clock::time_point deadline) {
    for (;;) {
        // Comes before the checks of closed_ and the deadline, so a buffered line is returned even
        // after either.
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            // The newline counts: "ab\n" needs 3, so a maximum of 2 refuses it and leaves it in
            // pending_.
            if (end + 1 > maximumLength) {
                return std::nullopt;
            }
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        // One deadline for the whole line: a peer trickling bytes cannot hold the caller any longer.
        if (pending_.size() >= maximumLength || closed_ || Clock::now() >= deadline || waitFor(POLLIN, deadline) == 0) {
            return std::nullopt;
        }
        std::array<char, chunkSize> chunk{};
        // The check above guarantees room for at least one byte, so a count of 0 can only mean
        // that the peer closed. With 256 bytes buffered and a maximum of 300, at most 44 are asked
        // for.
        const auto count =
            ::recv(socket_.get(), chunk.data(), std::min(chunk.size(), maximumLength - pending_.size()), MSG_DONTWAIT);
        if (count > 0) {
            pending_.append(chunk.data(), static_cast<std::size_t>(count));
        } else if (count == 0 || !isTransient(errno)) {
            closed_ = true;
        }
    }
}

bool UnixSocketClient::isClosedByPeer() {
    if (closed_) {
        return true;
    }
    // POLLRDHUP reports that the peer shut its writing side even while unread bytes wait, which a
    // receive alone would not show yet.
    const short events = waitFor(POLLIN | POLLRDHUP, Clock::now());
    if ((events & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0) {
        closed_ = true;
    } else if ((events & POLLIN) != 0) {
        std::array<char, chunkSize> chunk{};
        const auto count = ::recv(socket_.get(), chunk.data(), chunk.size(), MSG_DONTWAIT);
        closed_ = count == 0 || (count < 0 && !isTransient(errno));
    }
    return closed_;
}

}  // namespace nimbrel
