#include "app/shell/InstanceChannel.h"

#include <utility>

#include <QLocalSocket>
#include <unistd.h>

#include "app/shell/InstanceProtocol.h"
#include "platform/PeerCredentials.h"

namespace nimbrel {

InstanceChannel::InstanceChannel(const std::filesystem::path& directory, QString buildText, QObject* parent)
    : QObject(parent), buildText_(std::move(buildText)) {
    const QString path = InstanceProtocol::socketPath(directory, ::getpid());
    // A file left by an earlier process with the same id is stale: that process is gone.
    QLocalServer::removeServer(path);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    server_.listen(path);
}

InstanceChannel::~InstanceChannel() { server_.close(); }

void InstanceChannel::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerCredentials::isSameUser(static_cast<int>(socket->socketDescriptor()))) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray request = socket->readLine();
                if (request == InstanceProtocol::buildRequest) {
                    socket->write(buildText_.toUtf8() + '\n');
                } else if (request == InstanceProtocol::terminateRequest) {
                    Q_EMIT terminationRequested();
                } else if (request == InstanceProtocol::activateRequest) {
                    Q_EMIT activationRequested();
                }
            }
        });
    }
}

}  // namespace nimbrel
