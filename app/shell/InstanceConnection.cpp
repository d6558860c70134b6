#include "app/shell/InstanceConnection.h"

#include <array>
#include <cerrno>
#include <utility>

#include <sys/socket.h>
#include <QPointer>

namespace nimbrel {

InstanceConnection::InstanceConnection(FileDescriptor socket, InstanceConnectionLimits limits, RequestHandler handler,
                                       QObject* parent)
    : QObject(parent),
      socket_(std::move(socket)),
      limits_(limits),
      handler_(std::move(handler)),
      notifier_(socket_.get(), QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, &InstanceConnection::readAvailable);
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, &InstanceConnection::close);
    idle_.start(limits_.idleTime);
}

void InstanceConnection::readAvailable() {
    // One bounded read per wake: a peer that floods waits its turn behind the rest of the loop.
    std::array<char, 256> chunk{};
    const auto count = ::recv(socket_.get(), chunk.data(), chunk.size(), 0);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;
    }
    if (count <= 0) {
        close();
        return;
    }
    pending_.append(chunk.data(), count);
    if (handleCompleteLines() && pending_.size() >= limits_.lineLength) {
        close();  // the line under way, or what waits behind an answer to come, is already too long
    }
}

// A peer that does not take an answer whole is not reading, or has gone: it is answered no more and the
// connection closes, but what it asked before that is still done. A copy busy for a while otherwise
// would lose the quit request a newcomer sent after the build query it gave up on, and stay.
bool InstanceConnection::handleCompleteLines() {
    const QPointer<InstanceConnection> alive(this);
    bool answering = true;
    qsizetype end = -1;
    while (!answerToCome_ && (end = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(end + 1);
        pending_.remove(0, end + 1);
        if (line.size() > limits_.lineLength) {
            close();
            return false;
        }
        const auto answer = handler_(*this, line);
        if (!alive || !socket_.isValid()) {
            return false;
        }
        if (!answer) {
            continue;
        }
        lastRequestAt_ = std::chrono::steady_clock::now();
        if (answer->later) {
            answerToCome_ = true;
            idle_.stop();
        } else if (answering) {
            answering = give(*answer);
        }
    }
    if (!answering) {
        close();
    }
    return answering;
}

void InstanceConnection::answerLater(const Answer& answer) {
    if (!socket_.isValid()) {
        return;
    }
    answerToCome_ = false;
    if (!give(answer)) {
        close();
        return;
    }
    handleCompleteLines();
}

bool InstanceConnection::give(const Answer& answer) {
    heldOpen_ = heldOpen_ || answer.holdOpen;
    if (heldOpen_ || answerToCome_) {
        idle_.stop();
    } else {
        idle_.start(limits_.idleTime);
    }
    // The answers are a few bytes.
    const QByteArray& bytes = answer.bytes;
    return bytes.isEmpty() || ::send(socket_.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                     MSG_NOSIGNAL | MSG_DONTWAIT) == bytes.size();
}

void InstanceConnection::close() {
    if (!socket_.isValid()) {
        return;
    }
    idle_.stop();
    notifier_.setEnabled(false);
    socket_.close();
    pending_.clear();
    Q_EMIT closed();
}

}  // namespace nimbrel
