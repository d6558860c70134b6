/*
 * Talks to another copy over one socket connection, which `connect` opens and the object then
 * owns. Requests go out through `send`; where an answer is wanted, `awaitAnswer` reads one line
 * and tells a silent copy from one that closed the connection.
 */
#include "app/shell/RunningCopy.h"

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include <unistd.h>

#include "app/shell/InstanceProtocol.h"
#include "platform/unix/PeerCredentials.h"

namespace nimbrel {

namespace {

constexpr std::chrono::milliseconds connectPatience(500);
constexpr std::chrono::milliseconds sendPatience(1000);

}  // namespace

RunningCopy::Reached RunningCopy::connect(const QString& path) {
    const std::string file = path.toStdString();
    auto connection = UnixSocketClient::connect(file, connectPatience);
    if (!connection) {
        // Saved at once, because later calls such as `unlink` may overwrite errno.
        const int error = errno;
        // Left by a copy that ended without removing it.
        if (error == ECONNREFUSED) {
            ::unlink(file.c_str());
        }
        return {.copy = nullptr, .unanswered = error == ETIMEDOUT};
    }
    // A process of another user is reported like an empty socket: no copy, and not unanswered.
    if (!PeerCredentials::isSameUser(connection->descriptor())) {
        return {};
    }
    return {.copy = std::unique_ptr<RunningCopy>(new RunningCopy(std::move(*connection))), .unanswered = false};
}

RunningCopy::Answer RunningCopy::buildText() {
    return ask(InstanceProtocol::buildRequest, buildPatience);
}

// Waits for no answer; the caller learns of the end through `isTerminated`.
void RunningCopy::requestTermination() {
    send(InstanceProtocol::terminateRequest);
}

RunningCopy::ActivationAnswer RunningCopy::activate(const std::function<void()>& answerIsLate) {
    send(InstanceProtocol::activateRequest);
    // Both waits count from this moment: after the notice at 2 s, the second lasts at most until
    // 30 s, so about 28 s more, including the time the callback takes.
    const auto askedAt = UnixSocketClient::Clock::now();
    Answer answer = awaitAnswer(askedAt + activationNotice);
    if (answer.kind == Answer::Kind::none) {
        if (answerIsLate) {
            answerIsLate();
        }
        answer = awaitAnswer(askedAt + activationPatience);
    }
    switch (answer.kind) {
    case Answer::Kind::given:
        break;
    case Answer::Kind::none:
        return ActivationAnswer::none;
    case Answer::Kind::gone:
        return ActivationAnswer::gone;
    }
    // The newline that reading took off is put back for the comparison. Any line other than the
    // ending answer counts as activated.
    return QByteArray::fromStdString(answer.line + '\n') == InstanceProtocol::endingAnswer
               ? ActivationAnswer::ending
               : ActivationAnswer::activated;
}

bool RunningCopy::isTerminated() {
    return connection_.isClosedByPeer();
}

RunningCopy::Answer RunningCopy::ask(const QByteArray& request, std::chrono::milliseconds patience) {
    send(request);
    return awaitAnswer(UnixSocketClient::Clock::now() + patience);
}

RunningCopy::Answer RunningCopy::awaitAnswer(UnixSocketClient::Clock::time_point deadline) {
    auto line = connection_.readLine(static_cast<std::size_t>(InstanceProtocol::maxLineLength), deadline);
    if (line) {
        return {.kind = Answer::Kind::given, .line = std::move(*line)};
    }
    // Without a line, the state of the connection decides: closed means the copy has gone, still
    // open means it is only silent.
    return {.kind = connection_.isClosedByPeer() ? Answer::Kind::gone : Answer::Kind::none, .line = {}};
}

void RunningCopy::send(const QByteArray& request) {
    connection_.sendAll(std::string_view(request.constData(), static_cast<std::size_t>(request.size())),
                        UnixSocketClient::Clock::now() + sendPatience);
}

}  // namespace nimbrel
