#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "app/shell/InstanceConnection.h"
#include "platform/UnixSocketListener.h"

namespace nimbrel {

struct InstanceChannelLimits {
    // Connections open at once; one more is closed as soon as it is taken.
    std::size_t openConnections = 8;
    InstanceConnectionLimits eachConnection;
};

// This copy's end of the talk between running copies (see InstanceProtocol.h): it answers build
// queries with this copy's build text and reports quit and activation requests. Connections from
// processes of other users are closed unanswered, and so is any connection beyond the limit.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    InstanceChannel(const std::filesystem::path& directory, QString buildText, InstanceChannelLimits limits = {},
                    QObject* parent = nullptr);

    // False when the socket could not be created; the copy then cannot be found by later ones.
    bool isListening() const { return listener_.isListening(); }
    QString socketPath() const { return socketPath_; }

Q_SIGNALS:
    void terminationRequested();
    void activationRequested();

private:
    void accept(FileDescriptor connection);
    std::optional<QByteArray> answer(const QByteArray& request);

    QByteArray buildAnswer_;
    InstanceChannelLimits limits_;
    QString socketPath_;
    std::size_t openConnections_ = 0;
    UnixSocketListener listener_;
};

}  // namespace nimbrel
