#include "app/shell/InstanceChannel.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <poll.h>
#include <unistd.h>
#include <QByteArray>
#include <QSocketNotifier>

#include "app/shell/InstanceProtocol.h"
#include "platform/AppLogger.h"
#include "platform/unix/PeerCredentials.h"
#include "platform/unix/ProcessStartTime.h"
#include "platform/unix/UnixSocketListener.h"

namespace nimbrel {

namespace {

// Whether the descriptor has something to read, looked at without waiting.
bool isReadable(int descriptor) {
    pollfd watched{.fd = descriptor, .events = POLLIN, .revents = 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

}  // namespace

// The socket and its connections, on the channel's thread. Build queries are answered there; the other
// requests are passed on to the channel's own thread.
class InstanceChannel::Responder final : public QObject {
public:
    Responder(InstanceChannel& channel, const QString& buildText, InstanceChannelLimits limits, int endNotice)
        : channel_(channel),
          buildAnswer_(buildText.toUtf8() + '\n'),
          limits_(limits),
          endNotice_(endNotice),
          listener_({
              .connected = [this](FileDescriptor connection) { accept(std::move(connection)); },
              .failing =
                  [](int error) {
                      AppLogger::app().error(
                          QStringLiteral("instance socket cannot take a connection (%1); still listening")
                              .arg(QString::fromStdString(std::generic_category().message(error))));
                  },
          }) {
        if (endNotice_ >= 0) {
            endNoticeWatch_.emplace(endNotice_, QSocketNotifier::Read);
            connect(&*endNoticeWatch_, &QSocketNotifier::activated, this, &Responder::endBegan);
        }
    }

    bool listen(const QString& path) { return listener_.listen(path.toStdString()); }

    // The requests that came during the start bring the copy forward once, unless its end has begun.
    void started() {
        started_ = true;
        if (!std::exchange(comeForwardOnceStarted_, false)) {
            return;
        }
        if (endHasBegun()) {
            answerTheWaiting();
        } else {
            comeForward();
        }
    }

    void endBegan() {
        channel_.ending_ = true;
        // The notice stays readable.
        if (endNoticeWatch_) {
            endNoticeWatch_->setEnabled(false);
        }
        comeForwardOnceStarted_ = false;
        answerTheWaiting();
    }

    // The main thread has served the requests to come forward passed on to it.
    void cameForward() {
        mainThreadAsked_ = false;
        answerTheWaiting();
    }

private:
    // At the limit the connection that has gone longest without a request makes room, one whose peer
    // waits on this copy last: peers that connect and stay quiet cannot keep a launching copy from its
    // answer, nor make a peer that waits take the close for an answer.
    void accept(FileDescriptor connection) {
        if (!PeerCredentials::isSameUser(connection.get())) {
            return;
        }
        const std::optional<pid_t> peer = PeerCredentials::peerProcessID(connection.get());
        if (connections_.size() >= limits_.openConnections) {
            if (connections_.empty()) {
                return;
            }
            // Closing takes it out of the list.
            (*std::ranges::min_element(connections_, {}, [](const InstanceConnection* open) {
                return std::pair(open->isWaitedOn(), open->lastRequestAt());
            }))->close();
        }
        auto* instanceConnection = new InstanceConnection(
            std::move(connection), limits_.eachConnection,
            [this, peer](InstanceConnection& asking, const QByteArray& line) { return answer(asking, line, peer); },
            this);
        connections_.push_back(instanceConnection);
        connect(instanceConnection, &InstanceConnection::closed, this, [this, instanceConnection] {
            std::erase(connections_, instanceConnection);
            std::erase(waiting_, instanceConnection);
            instanceConnection->deleteLater();
        });
    }

    // `peer` is the process that asks: a launch, for a request to come forward.
    std::optional<InstanceConnection::Answer> answer(InstanceConnection& asking, const QByteArray& request,
                                                     std::optional<pid_t> peer) {
        if (request == InstanceProtocol::buildRequest) {
            return InstanceConnection::Answer{.bytes = buildAnswer_, .holdOpen = false};
        }
        // The copy that asked waits for this one's end, last writes included: the connection closes with
        // the process, or with the channel once those writes are made. So does one that asked an ending
        // copy to come forward, so that it runs once this one has gone.
        if (request == InstanceProtocol::terminateRequest) {
            tellChannelToQuit();
            return InstanceConnection::Answer{.bytes = {}, .holdOpen = true};
        }
        if (request == InstanceProtocol::activateRequest) {
            return answerToComeForward(asking, peer);
        }
        return std::nullopt;
    }

    // Refused once the end has begun. Otherwise answered once the main thread has served it: during the
    // start, once the copy has started; after it, once the main thread has come forward, for this request
    // or, where the launch that asks began before the copy last came forward, for the one that served it
    // already, however late its request came (launches made together reach their checks over seconds on a
    // loaded machine): a burst of launches brings the copy forward once.
    InstanceConnection::Answer answerToComeForward(InstanceConnection& asking, std::optional<pid_t> launch) {
        if (endHasBegun()) {
            return endingAnswer();
        }
        if (!started_) {
            comeForwardOnceStarted_ = true;
        } else if (!launch || !servedAlready(*launch)) {
            comeForward();
        } else if (!mainThreadAsked_) {
            return activatedAnswer();
        }
        // A connection has one request at most whose answer is to come.
        waiting_.push_back(&asking);
        return InstanceConnection::Answer{.bytes = {}, .holdOpen = false, .later = true};
    }

    static InstanceConnection::Answer endingAnswer() {
        return InstanceConnection::Answer{.bytes = InstanceProtocol::endingAnswer, .holdOpen = true};
    }
    static InstanceConnection::Answer activatedAnswer() {
        return InstanceConnection::Answer{.bytes = InstanceProtocol::activatedAnswer, .holdOpen = false};
    }

    // Asks the main thread to come forward, unless it has that still to do: requests that come meanwhile are
    // served with it. Posted to the channel, so dropped if the channel goes first; the main thread tells the
    // responder once it has come forward.
    void comeForward() {
        cameForwardIn_ = ProcessStartTime::now();
        if (std::exchange(mainThreadAsked_, true)) {
            return;
        }
        QMetaObject::invokeMethod(
            &channel_,
            [channel = &channel_] {
                Q_EMIT channel->activationRequested();
                channel->toResponder(&Responder::cameForward);
            },
            Qt::QueuedConnection);
    }

    // A launch that began in the tick the copy came forward in counts as a later one.
    bool servedAlready(pid_t launch) const {
        const std::optional<std::int64_t> began = ProcessStartTime::of(launch);
        return began && cameForwardIn_ && *began < *cameForwardIn_;
    }

    // Answers the requests to come forward that wait: "ending" once the end has begun, else "activated".
    // A peer that left before its answer still had its request carried out.
    void answerTheWaiting() {
        const InstanceConnection::Answer answer = endHasBegun() ? endingAnswer() : activatedAnswer();
        for (InstanceConnection* asking : std::exchange(waiting_, {})) {
            asking->answerLater(answer);
        }
    }

    // A notice that arrived counts before its watch has fired.
    bool endHasBegun() const { return channel_.ending_ || (endNotice_ >= 0 && isReadable(endNotice_)); }

    // Posted to the channel, so dropped if the channel goes first. The main thread serves a quit request as
    // it comes: those that come while it waits there are served with it, so that a burst of them asks the
    // main thread once.
    void tellChannelToQuit() {
        if (channel_.terminationWaits_.exchange(true)) {
            return;
        }
        QMetaObject::invokeMethod(
            &channel_,
            [channel = &channel_] {
                Q_EMIT channel->terminationRequested();
                channel->terminationWaits_ = false;
            },
            Qt::QueuedConnection);
    }

    InstanceChannel& channel_;
    const QByteArray buildAnswer_;
    const InstanceChannelLimits limits_;
    const int endNotice_;
    std::optional<QSocketNotifier> endNoticeWatch_;
    bool started_ = false;
    // A request to come forward came while the copy started.
    bool comeForwardOnceStarted_ = false;
    // The main thread has a request to come forward to serve.
    bool mainThreadAsked_ = false;
    // The tick (`ProcessStartTime`) in which the copy was last asked to come forward.
    std::optional<std::int64_t> cameForwardIn_;
    // The open connections whose requests to come forward wait for their answers, in the order they came.
    std::vector<InstanceConnection*> waiting_;
    // The open connections, in the order they came.
    std::vector<InstanceConnection*> connections_;
    UnixSocketListener listener_;
};

InstanceChannel::InstanceChannel(const std::filesystem::path& directory, QString buildText,
                                 InstanceChannelLimits limits, int endNotice, QObject* parent)
    : QObject(parent), socketPath_(InstanceProtocol::socketPath(directory, ::getpid())) {
    thread_.setObjectName(QStringLiteral("instance channel"));
    threadContext_.moveToThread(&thread_);
    thread_.start();
    onChannelThread([&] {
        responder_ = std::make_unique<Responder>(*this, buildText, limits, endNotice);
        listening_ = responder_->listen(socketPath_);
    });
}

InstanceChannel::~InstanceChannel() {
    onChannelThread([this] {
        responder_.reset();
        threadContext_.moveToThread(thread());
    });
    thread_.quit();
    thread_.wait();
}

void InstanceChannel::markStarted() {
    toResponder(&Responder::started);
}

void InstanceChannel::markEnding() {
    // Counts at once for requests read from now on; those waiting are answered on the channel's thread.
    ending_ = true;
    toResponder(&Responder::endBegan);
}

void InstanceChannel::toResponder(void (Responder::*respond)()) {
    QMetaObject::invokeMethod(
        responder_.get(), [responder = responder_.get(), respond] { (responder->*respond)(); }, Qt::QueuedConnection);
}

void InstanceChannel::onChannelThread(const std::function<void()>& work) {
    QMetaObject::invokeMethod(&threadContext_, work, Qt::BlockingQueuedConnection);
}

}  // namespace nimbrel
