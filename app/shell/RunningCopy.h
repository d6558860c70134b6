#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QString>

#include "platform/unix/UnixSocketClient.h"

namespace nimbrel {

// Another running copy of the program, reached through its instance socket (see InstanceProtocol.h).
// Calls block the calling thread for at most `buildPatience` each, but `activate`.
class RunningCopy {
public:
    // How long `buildText` waits for the answer. A copy answers on a thread of its own at once, also
    // while its main thread is busy; one that stays silent this long is stopped (Ctrl+Z, a debugger) or
    // hung, and is not known to be older or newer.
    static constexpr std::chrono::seconds buildPatience{5};
    // How long `activate` waits for the answer: a copy still starting gives it once it has started.
    static constexpr std::chrono::seconds activationPatience{30};

    // What a copy asked to come forward answers.
    enum class ActivationAnswer {
        // It comes forward.
        activated,
        // Its end has begun: it holds the connection open until that end, as for a quit request.
        ending,
        // No answer within `activationPatience`: a copy still starting holds the request until it has
        // started.
        none,
        // The connection closed before an answer: the copy ended (it crashed, or was killed, in its start).
        closed,
    };

    // What a connection to a copy's socket reached.
    struct Reached {
        // The copy; none when no process listens there, when it runs as another user, or when it takes no
        // connection in time.
        std::unique_ptr<RunningCopy> copy;
        // A process listens there but took no connection within the patience: its queue of connections stays
        // full, as when it is stopped or hung.
        bool unanswered = false;
    };

    // Connects to the socket at `path`. A socket file with nobody behind it is removed.
    static Reached connect(const QString& path);

    // The copy's build text; nothing when it does not answer within `buildPatience`.
    std::optional<QString> buildText();
    void requestTermination();
    // Asks the copy to come forward and waits for its answer.
    ActivationAnswer activate();
    // True once the copy's process has ended (its end of the connection is closed).
    bool isTerminated();

private:
    explicit RunningCopy(UnixSocketClient connection) : connection_(std::move(connection)) {}
    void send(const QByteArray& request);
    // Sends the request and reads its answer line, without its newline; nothing when none comes within
    // `patience`.
    std::optional<std::string> ask(const QByteArray& request, std::chrono::milliseconds patience);

    UnixSocketClient connection_;
};

}  // namespace nimbrel
