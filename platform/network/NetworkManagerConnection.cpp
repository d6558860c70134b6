/*
 * Passes one D-Bus subscription to NetworkManager's property changes on to a list of observers,
 * and hands out the connection it is made on. That connection arrives through `listen` once the
 * bus is settled; before that, `bus` answers without waiting and `busBy` waits up to its deadline.
 * `busLock_` guards `bus_` alone, which `listen` sets and any thread may read.
 */
#include "platform/network/NetworkManagerConnection.h"

#include <utility>

#include "platform/dbus/DBusProperties.h"
#include "platform/system/NetworkManagerNames.h"

namespace nimbrel {

NetworkManagerConnection::NetworkManagerConnection(std::shared_ptr<DesktopBus> bus)
    : service_(std::make_shared<DBusNameOwnerWatch>(bus, QLatin1String(networkManagerService))) {
    settled_ = bus->whenSettled([this](QDBusConnection connection) { listen(connection); });
}

void NetworkManagerConnection::listen(QDBusConnection bus) {
    {
        const std::lock_guard lock(busLock_);
        bus_ = bus;
    }
    // Notified after the value is stored and the lock released, so a woken thread finds it without
    // waiting again.
    busSettled_.notify_all();
    // Connected with the well-known name, so that Qt lets through only the signals of its current owner.
    listening_ = bus.connect(QLatin1String(networkManagerService), QLatin1String(networkManagerPath),
                             QLatin1String(dbusPropertiesInterface), QLatin1String(dbusPropertiesChangedSignal), this,
                             SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

QDBusConnection NetworkManagerConnection::bus() const {
    const std::lock_guard lock(busLock_);
    return bus_.value_or(QDBusConnection(QString()));
}

QDBusConnection NetworkManagerConnection::busBy(std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(busLock_);
    // With the predicate, a bus settled earlier returns at once and a spurious wake-up goes on
    // waiting.
    busSettled_.wait_until(lock, deadline, [this] { return bus_.has_value(); });
    return bus_.value_or(QDBusConnection(QString()));
}

NetworkManagerConnection::~NetworkManagerConnection() {
    // Qt finds the connection to remove by the same arguments that `listen` made it with.
    bus().disconnect(QLatin1String(networkManagerService), QLatin1String(networkManagerPath),
                     QLatin1String(dbusPropertiesInterface), QLatin1String(dbusPropertiesChangedSignal), this,
                     SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

void NetworkManagerConnection::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                                 const QStringList& invalidated) {
    // The object sends this one signal for each of its interfaces, named in the first argument.
    if (interface != QLatin1String(networkManagerInterface)) return;
    observers_.notify(changed, invalidated);
}

}  // namespace nimbrel
