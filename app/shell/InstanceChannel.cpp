#include "app/shell/InstanceChannel.h"

#include <system_error>
#include <utility>

#include <unistd.h>

#include "app/shell/AppLogger.h"
#include "app/shell/InstanceProtocol.h"
#include "platform/PeerCredentials.h"

namespace nimbrel {

InstanceChannel::InstanceChannel(const std::filesystem::path& directory, QString buildText,
                                 InstanceChannelLimits limits, QObject* parent)
    : QObject(parent),
      buildAnswer_(buildText.toUtf8() + '\n'),
      limits_(limits),
      socketPath_(InstanceProtocol::socketPath(directory, ::getpid())),
      listener_({
          .connected = [this](FileDescriptor connection) { accept(std::move(connection)); },
          .failing =
              [](int error) {
                  AppLogger::app().error(
                      QStringLiteral("instance socket cannot take a connection (%1); still listening")
                          .arg(QString::fromStdString(std::generic_category().message(error))));
              },
      }) {
    listener_.listen(socketPath_.toStdString());
}

void InstanceChannel::accept(FileDescriptor connection) {
    if (!PeerCredentials::isSameUser(connection.get()) || openConnections_ >= limits_.openConnections) {
        return;
    }
    ++openConnections_;
    auto* instanceConnection = new InstanceConnection(
        std::move(connection), limits_.eachConnection, [this](const QByteArray& line) { return answer(line); }, this);
    connect(instanceConnection, &InstanceConnection::closed, this, [this, instanceConnection] {
        --openConnections_;
        instanceConnection->deleteLater();
    });
}

std::optional<QByteArray> InstanceChannel::answer(const QByteArray& request) {
    if (request == InstanceProtocol::buildRequest) {
        return buildAnswer_;
    }
    if (request == InstanceProtocol::terminateRequest) {
        Q_EMIT terminationRequested();
        return QByteArray();
    }
    if (request == InstanceProtocol::activateRequest) {
        Q_EMIT activationRequested();
        return QByteArray();
    }
    return std::nullopt;
}

}  // namespace nimbrel
