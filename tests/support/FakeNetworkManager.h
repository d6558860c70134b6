#pragma once

#include <optional>
#include <string>

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantMap>

namespace nimbrel::testing_support {

// The network manager on a test's private bus, as far as Qt's network information reads it: the
// manager's State, Connectivity, PrimaryConnection and Metered, the primary connection's Devices and
// that device's DeviceType and Metered (the manager's, as a real manager's primary device has), each through the
// standard properties interface and introspection, and the manager's PropertiesChanged. It owns the manager's name on
// its own connection to the bus. At first the path is fully connected over Wi-Fi and not metered.
class FakeNetworkManager final : public QDBusVirtualObject {
public:
    // The manager's State and Connectivity as the manager numbers them.
    static constexpr uint stateDisconnected = 20;
    static constexpr uint stateConnectedSite = 60;
    static constexpr uint stateConnectedGlobal = 70;
    static constexpr uint connectivityFull = 4;
    // Device types and metered answers.
    static constexpr uint deviceEthernet = 1;
    static constexpr uint deviceWifi = 2;
    static constexpr uint deviceModem = 8;
    static constexpr uint meteredYes = 1;
    static constexpr uint meteredNo = 2;

    explicit FakeNetworkManager(const std::string& busAddress);
    ~FakeNetworkManager() override;
    FakeNetworkManager(const FakeNetworkManager&) = delete;
    FakeNetworkManager& operator=(const FakeNetworkManager&) = delete;

    // Stores the manager's changed properties and signals them.
    void change(const QVariantMap& changed);
    // A new active connection over one device of `deviceType` becomes the primary connection.
    void connectPrimary(uint deviceType);

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

private:
    // The properties of the object at `path` under `interface`; absent for anything else.
    std::optional<QVariantMap> propertiesOf(const QString& path, const QString& interface) const;

    QString connectionName_;
    QDBusConnection connection_;
    QVariantMap manager_;
    // The primary connection's number and its device's type: each connection has one device of the same number.
    int primary_ = 0;
    uint primaryDeviceType_ = deviceWifi;
};

}  // namespace nimbrel::testing_support
