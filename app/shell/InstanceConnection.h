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
    // How long the peer may go without a complete request, from its connection on (or its last answer): a
    // newcomer asks every copy that listens its build before it asks any of them more, which takes up to
    // `RunningCopy::buildPatience` (and the connection's) for each, so that ten copies may answer first.
    std::chrono::milliseconds idleTime = std::chrono::seconds(60);
};

// One connection of another copy to this one (see InstanceProtocol.h), on the event loop of the
// thread that creates it. It reads the peer's request lines and writes back what the handler answers,
// in the order of the requests: while an answer is to come later, the requests after it wait, read but
// not handled. It closes the connection when the peer closes its end, sends a line longer than the limit
// (or more than that in all behind an answer to come), goes idle too long without a request, or does
// not take an answer at once (after the requests it had sent by then are handled), and when it is told
// to; then it says `closed`. Once an answer holds it open, it has no idle deadline any more: a peer that
// asked this copy to quit learns of its end by the close. Nor has it while an answer is to come later:
// the peer waits for it.
class InstanceConnection : public QObject {
    Q_OBJECT

public:
    // What a request of the protocol is answered.
    struct Answer {
        // The bytes written back (none for a request without an answer).
        QByteArray bytes;
        // The peer waits for this copy's end (it asked it to quit): the connection is held open.
        bool holdOpen = false;
        // The answer comes later, through `answerLater` (the bytes and `holdOpen` of this one are not used).
        bool later = false;
    };
    // Handles one line (its newline included) of the connection: nothing when it is no request of the
    // protocol.
    using RequestHandler = std::function<std::optional<Answer>(InstanceConnection& connection, const QByteArray& line)>;

    InstanceConnection(FileDescriptor socket, InstanceConnectionLimits limits, RequestHandler handler,
                       QObject* parent = nullptr);

    // When the peer last asked something of the protocol, or connected if it never did.
    std::chrono::steady_clock::time_point lastRequestAt() const { return lastRequestAt_; }
    // The peer waits on this copy: for an answer to come later, or for its end.
    bool isWaitedOn() const { return heldOpen_ || answerToCome_; }
    // Gives the answer of a request that was to come later (see `Answer::later`); nothing once closed.
    void answerLater(const Answer& answer);
    // Closes the connection unless it is closed already.
    void close();

Q_SIGNALS:
    void closed();

private:
    void readAvailable();
    // False when the connection closed while it handled the lines.
    bool handleCompleteLines();
    // Sends the answer, and sets the idle deadline by it; false when the peer did not take it whole.
    bool give(const Answer& answer);

    FileDescriptor socket_;
    InstanceConnectionLimits limits_;
    RequestHandler handler_;
    QByteArray pending_;
    QSocketNotifier notifier_;
    QTimer idle_;
    bool heldOpen_ = false;
    bool answerToCome_ = false;
    std::chrono::steady_clock::time_point lastRequestAt_ = std::chrono::steady_clock::now();
};

}  // namespace nimbrel
