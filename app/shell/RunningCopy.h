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
// Calls block the calling thread for at most about a second each, but `activate`.
class RunningCopy {
public:
    // How long `activate` waits for the answer: a copy still starting gives it once it has started.
    static constexpr std::chrono::seconds activationPatience{30};

    // Connects to the socket at `path`. Nothing when no process listens there or when it runs as
    // another user. A socket file with nobody behind it is removed.
    static std::unique_ptr<RunningCopy> connect(const QString& path);

    // The copy's build text; nothing when it does not answer.
    std::optional<QString> buildText();
    void requestTermination();
    // Asks the copy to come forward. False when it refuses because its end has begun (also during its
    // start): it then holds the connection open until that end, as for a quit request. A copy that does
    // not answer within `activationPatience` counts as one that comes forward.
    bool activate();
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
