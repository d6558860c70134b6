/*
 * Keeps a map of network properties and serves it over the standard D-Bus properties interface.
 * Reads go from handleMessage to answer, which looks only at the map, and the reply leaves through
 * the answers object. Changes go through change, which updates the map and signals the difference,
 * so that what clients read and what they are told stay in step.
 */
#include "tests/support/FakeNetworkManager.h"

#include <utility>

#include <atomic>
#include <stdexcept>

#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/DBusProperties.h"

namespace nimbrel::testing_support {

namespace {

const QString networkManagerService = QStringLiteral("org.freedesktop.NetworkManager");
const QString networkManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString managerInterface = QStringLiteral("org.freedesktop.NetworkManager");

QString uniqueNetworkConnectionName() {
    // The number keeps several fakes in one process from sharing a Qt connection, since Qt looks
    // connections up by name.
    static std::atomic<int> next = 0;
    return QStringLiteral("fake-network-manager-%1").arg(next++);
}

}  // namespace

FakeNetworkManager::FakeNetworkManager(const std::string& busAddress)
    : connectionName_(uniqueNetworkConnectionName()),
      connection_(QDBusConnection::connectToBus(QString::fromStdString(busAddress), connectionName_)),
      manager_{{QStringLiteral("State"), stateConnectedGlobal},
               {QStringLiteral("Connectivity"), connectivityFull},
               {QStringLiteral("Metered"), meteredNo},
               {QStringLiteral("PrimaryConnectionType"), QStringLiteral("802-11-wireless")}} {
    // Without SubPath only this one path is served. It is in place before the name is taken, so
    // the first client to find the service can already read it.
    if (!connection_.registerVirtualObject(networkManagerPath, this) ||
        !connection_.registerService(networkManagerService)) {
        throw std::runtime_error("the fake network manager could not take its place on the bus");
    }
}

FakeNetworkManager::~FakeNetworkManager() {
    connection_.unregisterService(networkManagerService);
    connection_.unregisterObject(networkManagerPath, QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(connectionName_);
}

void FakeNetworkManager::change(const QVariantMap& changed) {
    // Entries are merged, not replaced as a whole: changing State to 20 leaves Connectivity at 4.
    // The map is updated before the signal is sent, so a client that reads back on the signal gets
    // the new values.
    for (auto entry = changed.begin(); entry != changed.end(); ++entry) {
        manager_.insert(entry.key(), entry.value());
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(networkManagerPath, dbusPropertiesInterface, QStringLiteral("PropertiesChanged"));
    // Only the changed entries travel, and the empty list says that no property was invalidated
    // without its value.
    signal << managerInterface << changed << QStringList();
    connection_.send(signal);
}

void FakeNetworkManager::connectPrimary(const QString& type) {
    // State, Connectivity and Metered keep their values, so a test that also wants those to differ
    // calls change itself.
    change({{QStringLiteral("PrimaryConnectionType"), type}});
}

bool FakeNetworkManager::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const std::optional<QDBusMessage> reply = answer(message);
    // No answer means the call is not handled, and Qt then replies with an error.
    if (!reply) return false;
    answers.send(connection, message, *reply);
    return true;
}

std::optional<QDBusMessage> FakeNetworkManager::answer(const QDBusMessage& message) const {
    // The check for an empty list must stand before first(), which needs at least one argument.
    if (message.path() != networkManagerPath || message.interface() != dbusPropertiesInterface ||
        message.arguments().isEmpty() || message.arguments().first().toString() != managerInterface) {
        return std::nullopt;
    }
    if (message.member() == QLatin1String("GetAll")) {
        return message.createReply(QVariant::fromValue(manager_));
    }
    if (message.member() == QLatin1String("Get") && message.arguments().size() == 2) {
        const QString name = message.arguments().at(1).toString();
        // Get returns a variant by its signature, hence the QDBusVariant around the value; GetAll
        // returns the map itself.
        return message.createReply(QVariant::fromValue(QDBusVariant(manager_.value(name))));
    }
    return std::nullopt;
}

QString FakeNetworkManager::introspect(const QString&) const {
    return {};
}

}  // namespace nimbrel::testing_support
