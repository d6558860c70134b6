#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include "app/shell/InstanceProtocol.h"
#include "platform/files/FileDescriptor.h"

namespace nimbrel {

// How much one connection of another copy may ask of this one.
struct InstanceConnectionLimits {
    // The longest request line, its newline included.
    qsizetype lineLength = InstanceProtocol::maxLineLength;
    // How long the peer may go without a complete request, from its connection on.
    std::chrono::milliseconds idleTime = std::chrono::seconds(5);
};

// One connection of another copy to this one (see InstanceProtocol.h), on the event loop of the
// thread that creates it. It reads the peer's request lines and writes back what the handler answers.
// It closes the connection when the peer closes its end, sends a line longer than the limit, goes
// idle too long without a request, or does not take an answer at once (after the requests it had sent
// by then are handled), and when it is told to; then it says `closed`.
class InstanceConnection : public QObject {
    Q_OBJECT

public:
    // Handles one line (its newline included): nothing when it is no request of the protocol,
    // otherwise the bytes to write back (none for a request without an answer).
    using RequestHandler = std::function<std::optional<QByteArray>(const QByteArray& line)>;

    InstanceConnection(FileDescriptor socket, InstanceConnectionLimits limits, RequestHandler handler,
                       QObject* parent = nullptr);

    // When the peer last asked something of the protocol, or connected if it never did.
    std::chrono::steady_clock::time_point lastRequestAt() const { return lastRequestAt_; }
    // Closes the connection unless it is closed already.
    void close();

Q_SIGNALS:
    void closed();

private:
    void readAvailable();
    // False when the connection closed while it handled the lines.
    bool handleCompleteLines();

    FileDescriptor socket_;
    InstanceConnectionLimits limits_;
    RequestHandler handler_;
    QByteArray pending_;
    QSocketNotifier notifier_;
    QTimer idle_;
    std::chrono::steady_clock::time_point lastRequestAt_ = std::chrono::steady_clock::now();
};

}  // namespace nimbrel
