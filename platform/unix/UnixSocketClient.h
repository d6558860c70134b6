#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/FileDescriptor.h"

namespace nimbrel {

// One connection to a Unix stream socket, for a short exchange in which the calling thread waits for the
// other end: every wait is bounded by a deadline the caller gives, and what the peer sends is read no
// further than the caller's limit. The socket is non-blocking and closed on exec; a write to a peer that
// has gone fails without a SIGPIPE.
class UnixSocketClient {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to the socket at `path`. A listener whose backlog is full is tried again until `patience`
    // has passed. Nothing, with errno set, when it cannot: among others ENOENT where there is no such
    // file, ECONNREFUSED where nobody listens on it any more, EACCES where it may not be reached, and
    // ETIMEDOUT when the backlog stayed full.
    static std::optional<UnixSocketClient> connect(const std::filesystem::path& path,
                                                   std::chrono::milliseconds patience);

    int descriptor() const { return socket_.get(); }

    // Sends all of `bytes` before `deadline`; false when the connection fails or the deadline passes first.
    bool sendAll(std::string_view bytes, Clock::time_point deadline);
    // The next line, without its newline, once it has come whole before `deadline` within `maximumLength`
    // bytes (its newline included). Nothing when it has not by then, when the peer sends more than that
    // without a newline, or when the peer closes the connection or it fails first.
    std::optional<std::string> readLine(std::size_t maximumLength, Clock::time_point deadline);
    // Whether the peer has closed its end (or the connection failed), looked at without waiting; bytes it
    // sent unasked are dropped.
    bool isClosedByPeer();

private:
    explicit UnixSocketClient(FileDescriptor socket) : socket_(std::move(socket)) {}

    // The poll events of the socket among `events`, waited for until `deadline`: none when it passed.
    short waitFor(short events, Clock::time_point deadline) const;

    FileDescriptor socket_;
    // Bytes read but not handed out yet.
    std::string pending_;
    bool closed_ = false;
};

}  // namespace nimbrel
