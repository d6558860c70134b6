#include "tests/support/FakeNetworkManager.h"

#include <atomic>
#include <stdexcept>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>

#include "platform/DBusProperties.h"

namespace nimbrel::testing_support {

namespace {

const QString networkManagerService = QStringLiteral("org.freedesktop.NetworkManager");
const QString networkManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString managerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString activeConnectionInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString deviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");

QString uniqueNetworkConnectionName() {
    static std::atomic<int> next = 0;
    return QStringLiteral("fake-network-manager-%1").arg(next++);
}

QString activeConnectionPath(int number) {
    return networkManagerPath + QStringLiteral("/ActiveConnection/%1").arg(number);
}

QString devicePath(int number) {
    return networkManagerPath + QStringLiteral("/Devices/%1").arg(number);
}

}  // namespace

FakeNetworkManager::FakeNetworkManager(const std::string& busAddress)
    : connectionName_(uniqueNetworkConnectionName()),
      connection_(QDBusConnection::connectToBus(QString::fromStdString(busAddress), connectionName_)),
      manager_{{QStringLiteral("State"), stateConnectedGlobal},
               {QStringLiteral("Connectivity"), connectivityFull},
               {QStringLiteral("Metered"), meteredNo},
               {QStringLiteral("PrimaryConnection"), QVariant::fromValue(QDBusObjectPath(activeConnectionPath(0)))}} {
    if (!connection_.registerVirtualObject(networkManagerPath, this, QDBusConnection::SubPath) ||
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
    for (auto entry = changed.begin(); entry != changed.end(); ++entry) {
        manager_.insert(entry.key(), entry.value());
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(networkManagerPath, dbusPropertiesInterface, QStringLiteral("PropertiesChanged"));
    signal << managerInterface << changed << QStringList();
    connection_.send(signal);
}

void FakeNetworkManager::connectPrimary(uint deviceType) {
    ++primary_;
    primaryDeviceType_ = deviceType;
    change(
        {{QStringLiteral("PrimaryConnection"), QVariant::fromValue(QDBusObjectPath(activeConnectionPath(primary_)))}});
}

std::optional<QVariantMap> FakeNetworkManager::propertiesOf(const QString& path, const QString& interface) const {
    if (path == networkManagerPath && interface == managerInterface) {
        return manager_;
    }
    if (path == activeConnectionPath(primary_) && interface == activeConnectionInterface) {
        return QVariantMap{{QStringLiteral("Devices"),
                            QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(devicePath(primary_))})}};
    }
    if (path == devicePath(primary_) && interface == deviceInterface) {
        return QVariantMap{{QStringLiteral("DeviceType"), primaryDeviceType_},
                           {QStringLiteral("Metered"), manager_.value(QStringLiteral("Metered"))}};
    }
    return std::nullopt;
}

bool FakeNetworkManager::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.interface() != dbusPropertiesInterface || message.arguments().isEmpty()) {
        return false;
    }
    const auto properties = propertiesOf(message.path(), message.arguments().first().toString());
    if (!properties) {
        return false;
    }
    if (message.member() == QLatin1String("GetAll")) {
        connection.send(message.createReply(QVariant::fromValue(*properties)));
        return true;
    }
    if (message.member() == QLatin1String("Get") && message.arguments().size() == 2) {
        const QString name = message.arguments().at(1).toString();
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(properties->value(name)))));
        return true;
    }
    return false;
}

// Qt builds its proxies of the connection and the device from their introspection, so the properties it
// reads are declared there.
QString FakeNetworkManager::introspect(const QString& path) const {
    if (path == activeConnectionPath(primary_)) {
        return QStringLiteral(
                   "<interface name=\"%1\"><property name=\"Devices\" type=\"ao\" access=\"read\"/></interface>")
            .arg(activeConnectionInterface);
    }
    if (path == devicePath(primary_)) {
        return QStringLiteral(
                   "<interface name=\"%1\"><property name=\"DeviceType\" type=\"u\" access=\"read\"/>"
                   "<property name=\"Metered\" type=\"u\" access=\"read\"/></interface>")
            .arg(deviceInterface);
    }
    return {};
}

}  // namespace nimbrel::testing_support
