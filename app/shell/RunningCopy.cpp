#include "app/shell/RunningCopy.h"

#include <QDeadlineTimer>
#include <QLocalServer>

#include "app/shell/InstanceProtocol.h"
#include "platform/unix/PeerCredentials.h"

namespace nimbrel {

namespace {

constexpr int connectTimeoutMs = 500;
constexpr int answerTimeoutMs = 1000;

}  // namespace

std::unique_ptr<RunningCopy> RunningCopy::connect(const QString& path) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (!socket->waitForConnected(connectTimeoutMs)) {
        if (socket->error() == QLocalSocket::ConnectionRefusedError) {
            QLocalServer::removeServer(path);
        }
        return nullptr;
    }
    if (!PeerCredentials::isSameUser(static_cast<int>(socket->socketDescriptor()))) {
        return nullptr;
    }
    socket->setReadBufferSize(InstanceProtocol::maxLineLength);
    return std::unique_ptr<RunningCopy>(new RunningCopy(std::move(socket)));
}

std::optional<QString> RunningCopy::buildText() {
    send(InstanceProtocol::buildRequest);
    // One deadline for the whole answer: a peer trickling bytes cannot hold the caller any longer.
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (!socket_->canReadLine()) {
        // A full buffer without a newline is no answer of the protocol.
        if (socket_->bytesAvailable() >= InstanceProtocol::maxLineLength || deadline.hasExpired() ||
            !socket_->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return std::nullopt;
        }
    }
    return QString::fromUtf8(socket_->readLine().chopped(1));
}

void RunningCopy::requestTermination() {
    send(InstanceProtocol::terminateRequest);
}

void RunningCopy::activate() {
    send(InstanceProtocol::activateRequest);
}

bool RunningCopy::isTerminated() {
    if (socket_->state() == QLocalSocket::UnconnectedState) {
        return true;
    }
    // Looks for the closed connection without waiting, also when no event loop runs.
    return socket_->waitForDisconnected(0);
}

void RunningCopy::send(const QByteArray& request) {
    socket_->write(request);
    socket_->waitForBytesWritten(answerTimeoutMs);
}

}  // namespace nimbrel
