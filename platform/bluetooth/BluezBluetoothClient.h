#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "core/concurrency/ObserverList.h"
#include "platform/bluetooth/BluetoothClient.h"
#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/dbus/DBusReadRetry.h"

namespace nimbrel {

// The computer's Bluetooth through BlueZ on the system bus: the adapters (present and powered: the host
// controller), the devices of the object manager with their Device1 properties (the name and the alias
// both) and Battery1 level, and their changes from InterfacesAdded, InterfacesRemoved and
// PropertiesChanged; a level that changes is told as soon as it arrives. The object manager's first
// answer decides the access: an answer is access, a refusal by the bus is denied access, and without the
// service nothing is denied and there is no host controller. Each device object gets a session token
// from a serial of this client when it appears. The service is followed by its name's owner as it comes
// (when an adapter is plugged in), goes and comes back, never started: each appearance reads everything
// afresh, as a baseline. A read that fails (other than by a refusal) or has no answer within 5 s is tried
// again while the name has an owner (DBusReadRetry), and a late answer is still taken. On a bus still
// waiting, the service is followed and read from the moment the bus is settled. Main thread only.
class BluezBluetoothClient final : public QObject, public BluetoothClient {
    Q_OBJECT

public:
    static constexpr const char* serviceName = "org.bluez";
    // Far above any computer's Bluetooth devices: what a peer adds beyond is ignored.
    static constexpr std::size_t maximumDevices = 512;

    explicit BluezBluetoothClient(std::shared_ptr<DesktopBus> bus);
    ~BluezBluetoothClient() override;

    bool hostControllerAvailable() const override;
    // While BlueZ's name has an owner.
    bool serviceRuns() const override { return service_->hasOwner(); }
    std::int64_t authorizationRaw() const override { return access_; }
    std::vector<BluetoothDevice> pairedDevices() const override;
    std::optional<BluetoothDevice> device(std::uint64_t sessionToken) const override;
    std::optional<BluetoothBatteryLevels> battery(const std::string& normalizedAddress) const override;
    [[nodiscard]] std::optional<Subscription> observeConnections(ConnectionObserver observer) override;
    [[nodiscard]] Subscription observeState(std::function<void()> observer) override;
    // The watch of BlueZ's name.
    const std::shared_ptr<DBusNameOwnerWatch>& service() const { return service_; }

private Q_SLOTS:
    void interfacesAdded(const QDBusMessage& message);
    void interfacesRemoved(const QDBusMessage& message);
    void propertiesChanged(const QDBusMessage& message);

private:
    struct DeviceObject {
        BluetoothDevice device;
        bool paired = false;
        std::optional<int> battery{};
    };
    using InterfaceMap = QMap<QString, QVariantMap>;

    bool connectSignals();
    void readManagedObjects();
    void managedObjectsRead(const QDBusMessage& reply);
    void readFailed(const QDBusError& error);
    void ownerChanged(bool owned);
    void forgetEverything();
    // Applies the properties of one interface of the object at `path`; tells the observers what changed.
    void apply(const QString& path, const QString& interface, const QVariantMap& properties, bool isNew);
    void applyObject(const QString& path, const InterfaceMap& interfaces, bool isNew);
    // Keeps the device's level; a change is told when `tell` is set.
    void setBattery(DeviceObject& object, std::optional<int> level, bool tell);
    void tellStateIfChanged(bool hostBefore, std::int64_t accessBefore);

    std::shared_ptr<DesktopBus> bus_;
    std::shared_ptr<DBusNameOwnerWatch> service_;
    bool signalsConnected_ = false;
    std::int64_t access_;
    std::uint64_t lastToken_ = 0;
    // Powered state of each adapter by object path.
    std::map<QString, bool> adapters_;
    std::map<QString, DeviceObject> devices_;
    ObserverList<void(ConnectionChange, const BluetoothDevice&)> connections_;
    ObserverList<void()> states_;
    DBusReadRetry read_;
    Subscription ownerChanges_;
    Subscription settled_;
};

}  // namespace nimbrel
