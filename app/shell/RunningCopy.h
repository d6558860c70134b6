#pragma once

#include <chrono>
#include <functional>
#include <memory>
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
    // How long `activate` waits for the answer: a copy gives it once its main thread has come forward, a
    // copy still starting once it has started.
    static constexpr std::chrono::seconds activationPatience{30};
    // How long `activate` waits before it tells its caller that the answer is late.
    static constexpr std::chrono::seconds activationNotice{2};

    // How a copy took a request, whichever it was.
    struct Answer {
        enum class Kind {
            // It answered `line`.
            given,
            // No answer within the patience: the copy is stopped (Ctrl+Z, a debugger), hung, or still starting.
            none,
            // The connection closed before an answer: the copy has ended (it crashed, or was killed) or its end
            // closed the connection. It has gone, and is waited for no longer.
            gone,
        };
        Kind kind = Kind::none;
        // The answer line, without its newline; empty unless given.
        std::string line;
    };

    // What a copy asked to come forward answers.
    enum class ActivationAnswer {
        // It has come forward.
        activated,
        // Its end has begun: it holds the connection open until that end, as for a quit request.
        ending,
        // No answer within `activationPatience`: a copy still starting, or whose main thread is busy or
        // held, holds the request until it goes on.
        none,
        // It has gone before an answer (`Answer::Kind::gone`).
        gone,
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

    // The copy's build text as the answer's line, within `buildPatience`.
    Answer buildText();
    void requestTermination();
    // Asks the copy to come forward and waits for its answer; `answerIsLate` (when given) is called when it
    // has not come within `activationNotice`.
    ActivationAnswer activate(const std::function<void()>& answerIsLate = {});
    // True once the copy's process has ended (its end of the connection is closed).
    bool isTerminated();

private:
    explicit RunningCopy(UnixSocketClient connection) : connection_(std::move(connection)) {}
    void send(const QByteArray& request);
    // Sends the request and reads its answer line within `patience`.
    Answer ask(const QByteArray& request, std::chrono::milliseconds patience);
    // Reads the answer line to a request sent, until `deadline`.
    Answer awaitAnswer(UnixSocketClient::Clock::time_point deadline);

    UnixSocketClient connection_;
};

}  // namespace nimbrel
