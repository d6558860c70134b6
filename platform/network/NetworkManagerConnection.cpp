#include "platform/network/NetworkManagerConnection.h"

#include <utility>

#include "platform/dbus/DBusProperties.h"
#include "platform/system/NetworkManagerNames.h"

namespace nimbrel {

NetworkManagerConnection::NetworkManagerConnection(QDBusConnection bus)
    : bus_(std::move(bus)), service_(std::make_shared<DBusNameOwnerWatch>(bus_, QLatin1String(networkManagerService))) {
    // Connected with the well-known name, so that Qt lets through only the signals of its current owner.
    listening_ = bus_.connect(QLatin1String(networkManagerService), QLatin1String(networkManagerPath),
                              QLatin1String(dbusPropertiesInterface), QLatin1String(dbusPropertiesChangedSignal), this,
                              SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

NetworkManagerConnection::~NetworkManagerConnection() {
    bus_.disconnect(QLatin1String(networkManagerService), QLatin1String(networkManagerPath),
                    QLatin1String(dbusPropertiesInterface), QLatin1String(dbusPropertiesChangedSignal), this,
                    SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

void NetworkManagerConnection::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                                 const QStringList& invalidated) {
    if (interface != QLatin1String(networkManagerInterface)) return;
    observers_.notify(changed, invalidated);
}

}  // namespace nimbrel
