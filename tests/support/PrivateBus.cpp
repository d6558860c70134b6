/*
 * Runs a D-Bus daemon for a test and provides the ends that talk over it. Connections are opened
 * by name and remembered, so that the bus can close them before its daemon goes. A properties
 * object answers Get and GetAll from a stored map, and a change updates that map before it is
 * signalled, so a client that reads on the signal finds the new values.
 */
#include "tests/support/PrivateBus.h"

#include <utility>

#include <csignal>

#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/dbus/DBusProperties.h"

namespace nimbrel::testing_support {

PrivateBus::PrivateBus() : daemon_({"dbus-daemon", "--session", "--nofork", "--print-address={fd}"}) {}

PrivateBus::~PrivateBus() {
    // The body runs before `daemon_` is destroyed, so the clients are disconnected while the
    // daemon still exists.
    for (const QString& name : connectionNames_) {
        QDBusConnection::disconnectFromBus(name);
    }
}

QDBusConnection PrivateBus::connect(const QString& name) {
    if (!connectionNames_.contains(name)) {
        connectionNames_.append(name);
    }
    return QDBusConnection::connectToBus(QString::fromStdString(address()), name);
}

PrivateBus::Stopped::Stopped(const PrivateBus& bus) : daemon_(bus.daemon_.process()) {
    // A stopped process keeps its sockets open, so clients see silence, not a lost connection.
    kill(daemon_, SIGSTOP);
}

PrivateBus::Stopped::~Stopped() {
    kill(daemon_, SIGCONT);
}

PropertiesObject::PropertiesObject(QDBusConnection connection, QString path, QString interface, QVariantMap properties)
    : connection_(std::move(connection)),
      path_(std::move(path)),
      interface_(std::move(interface)),
      properties_(std::move(properties)) {}

void PropertiesObject::change(const QVariantMap& changed) {
    for (auto entry = changed.begin(); entry != changed.end(); ++entry) {
        properties_.insert(entry.key(), entry.value());
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(path_, dbusPropertiesInterface, QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed values and the names of invalidated properties,
    // here none because each value is sent along.
    signal << interface_ << changed << QStringList();
    connection_.send(signal);
}

QString PropertiesObject::introspect(const QString&) const {
    return {};
}

bool PropertiesObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // The empty check must come before `first()`. False leaves the message to QtDBus as unhandled,
    // as for another interface's properties or for Set.
    if (message.interface() != dbusPropertiesInterface || message.arguments().isEmpty() ||
        message.arguments().first().toString() != interface_) {
        return false;
    }
    if (message.member() == QLatin1String("GetAll")) {
        answers.send(connection, message, message.createReply(QVariant::fromValue(properties_)));
        return true;
    }
    if (message.member() == QLatin1String("Get") && message.arguments().size() == 2) {
        const QString name = message.arguments().at(1).toString();
        // Get returns a D-Bus variant, hence the QDBusVariant: a bare bool would go out as "b"
        // instead of "v".
        answers.send(connection, message,
                     message.createReply(QVariant::fromValue(QDBusVariant(properties_.value(name)))));
        return true;
    }
    return false;
}

namespace {
const QString absentBusName = QStringLiteral("absent bus");
}  // namespace

AbsentBus::AbsentBus() {
    QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), absentBusName);
}

AbsentBus::~AbsentBus() {
    QDBusConnection::disconnectFromBus(absentBusName);
}

QDBusConnection AbsentBus::connection() const {
    return QDBusConnection(absentBusName);
}

}  // namespace nimbrel::testing_support
