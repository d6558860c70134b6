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
        // No answer within `activationPatience` (a copy still starting holds the request until it has
        // started), or the connection closed first.
        none,
    };

    // Connects to the socket at `path`. Nothing when no process listens there or when it runs as
    // another user. A socket file with nobody behind it is removed.
    static std::unique_ptr<RunningCopy> connect(const QString& path);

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
