#include "app/shell/InstanceChannel.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>
#include <QByteArray>

#include "app/shell/InstanceProtocol.h"
#include "platform/AppLogger.h"
#include "platform/unix/PeerCredentials.h"
#include "platform/unix/UnixSocketListener.h"

namespace nimbrel {

// The socket and its connections, on the channel's thread. Build queries are answered there; the other
// requests are passed on to the channel's own thread.
class InstanceChannel::Responder final : public QObject {
public:
    Responder(InstanceChannel& channel, const QString& buildText, InstanceChannelLimits limits)
        : channel_(channel),
          buildAnswer_(buildText.toUtf8() + '\n'),
          limits_(limits),
          listener_({
              .connected = [this](FileDescriptor connection) { accept(std::move(connection)); },
              .failing =
                  [](int error) {
                      AppLogger::app().error(
                          QStringLiteral("instance socket cannot take a connection (%1); still listening")
                              .arg(QString::fromStdString(std::generic_category().message(error))));
                  },
          }) {}

    bool listen(const QString& path) { return listener_.listen(path.toStdString()); }

private:
    // At the limit the connection that has gone longest without a request makes room: peers that
    // connect and stay quiet cannot keep a launching copy from its answer.
    void accept(FileDescriptor connection) {
        if (!PeerCredentials::isSameUser(connection.get())) {
            return;
        }
        if (connections_.size() >= limits_.openConnections) {
            if (connections_.empty()) {
                return;
            }
            // Closing takes it out of the list.
            (*std::ranges::min_element(connections_, {}, &InstanceConnection::lastRequestAt))->close();
        }
        auto* instanceConnection = new InstanceConnection(
            std::move(connection), limits_.eachConnection, [this](const QByteArray& line) { return answer(line); },
            this);
        connections_.push_back(instanceConnection);
        connect(instanceConnection, &InstanceConnection::closed, this, [this, instanceConnection] {
            std::erase(connections_, instanceConnection);
            instanceConnection->deleteLater();
        });
    }

    std::optional<InstanceConnection::Answer> answer(const QByteArray& request) {
        if (request == InstanceProtocol::buildRequest) {
            return InstanceConnection::Answer{.bytes = buildAnswer_, .holdOpen = false};
        }
        // The copy that asked waits for this one's end, last writes included: the connection closes with
        // the process, or with the channel once those writes are made. So does one that asked an ending
        // copy to come forward, so that it runs once this one has gone.
        if (request == InstanceProtocol::terminateRequest) {
            tellChannel(&InstanceChannel::terminationRequested);
            return InstanceConnection::Answer{.bytes = {}, .holdOpen = true};
        }
        if (request == InstanceProtocol::activateRequest) {
            if (channel_.ending_) {
                return InstanceConnection::Answer{.bytes = InstanceProtocol::endingAnswer, .holdOpen = true};
            }
            tellChannel(&InstanceChannel::activationRequested);
            return InstanceConnection::Answer{.bytes = InstanceProtocol::activatedAnswer, .holdOpen = false};
        }
        return std::nullopt;
    }

    // Posted to the channel, so dropped if the channel goes first.
    void tellChannel(void (InstanceChannel::*signal)()) {
        QMetaObject::invokeMethod(
            &channel_, [channel = &channel_, signal] { (channel->*signal)(); }, Qt::QueuedConnection);
    }

    InstanceChannel& channel_;
    const QByteArray buildAnswer_;
    const InstanceChannelLimits limits_;
    // The open connections, in the order they came.
    std::vector<InstanceConnection*> connections_;
    UnixSocketListener listener_;
};

InstanceChannel::InstanceChannel(const std::filesystem::path& directory, QString buildText,
                                 InstanceChannelLimits limits, QObject* parent)
    : QObject(parent), socketPath_(InstanceProtocol::socketPath(directory, ::getpid())) {
    thread_.setObjectName(QStringLiteral("instance channel"));
    threadContext_.moveToThread(&thread_);
    thread_.start();
    onChannelThread([&] {
        responder_ = std::make_unique<Responder>(*this, buildText, limits);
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

void InstanceChannel::onChannelThread(const std::function<void()>& work) {
    QMetaObject::invokeMethod(&threadContext_, work, Qt::BlockingQueuedConnection);
}

}  // namespace nimbrel
