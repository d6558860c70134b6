#include "platform/unix/UnixSocketListener.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>

#include "platform/unix/UnixSocketAddress.h"

namespace nimbrel {

namespace {

// Connections taken per wake of the event loop; more wait for the next turn, so a crowd of them
// cannot hold the loop.
constexpr int acceptsPerWake = 16;
constexpr int backlog = 16;
// How long the listener rests after a failure of accept() before it tries again.
constexpr std::chrono::milliseconds retryDelay(100);

}  // namespace

UnixSocketListener::UnixSocketListener(Handlers handlers) : handlers_(std::move(handlers)) {
    retry_.setSingleShot(true);
    QObject::connect(&retry_, &QTimer::timeout, &retry_, [this] { notifier_->setEnabled(true); });
}

UnixSocketListener::~UnixSocketListener() {
    if (isListening()) {
        notifier_.reset();
        ::unlink(path_.c_str());
    }
}

bool UnixSocketListener::listen(const std::filesystem::path& path) {
    // Bound under another name and moved into place once it listens, so that the file at `path` is
    // always a socket that takes connections: a connection refused there means nobody listens.
    std::filesystem::path bound = path;
    bound += ".new";
    const std::optional<sockaddr_un> address = unixSocketAddress(bound);
    if (!address) {
        return false;
    }
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    ::unlink(bound.c_str());
    if (!socket.isValid() ||
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        return false;
    }
    if (::chmod(bound.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), backlog) != 0 ||
        ::rename(bound.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(bound.c_str());
        errno = error;
        return false;
    }
    socket_ = std::move(socket);
    path_ = path;
    notifier_ = std::make_unique<QSocketNotifier>(socket_.get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { acceptPending(); });
    return true;
}

void UnixSocketListener::acceptPending() {
    for (int attempt = 0; attempt < acceptsPerWake; ++attempt) {
        const int connection = ::accept4(socket_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection >= 0) {
            failing_ = false;
            handlers_.connected(FileDescriptor(connection));
            continue;
        }
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            return;
        }
        // The peer left before it was taken (or a signal came): the next one may be fine.
        if (error == ECONNABORTED || error == EPROTO || error == EINTR) {
            continue;
        }
        if (!std::exchange(failing_, true)) {
            handlers_.failing(error);
        }
        pause();
        return;
    }
}

void UnixSocketListener::pause() {
    notifier_->setEnabled(false);
    retry_.start(retryDelay);
}

}  // namespace nimbrel
