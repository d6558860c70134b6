#pragma once

#include <filesystem>

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace nimbrel {

// This copy's end of the talk between running copies (see InstanceProtocol.h): it answers build
// queries with this copy's build text and reports quit and activation requests. Connections from
// processes of other users are closed unanswered.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    InstanceChannel(const std::filesystem::path& directory, QString buildText, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // False when the socket could not be created; the copy then cannot be found by later ones.
    bool isListening() const { return server_.isListening(); }
    QString socketPath() const { return server_.fullServerName(); }

Q_SIGNALS:
    void terminationRequested();
    void activationRequested();

private:
    void accept();

    QLocalServer server_;
    QString buildText_;
};

}  // namespace nimbrel
