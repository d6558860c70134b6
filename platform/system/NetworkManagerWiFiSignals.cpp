#include "platform/system/NetworkManagerWiFiSignals.h"

#include <utility>

#include <QDBusServiceWatcher>

#include "platform/DBusProperties.h"
#include "platform/system/NetworkManagerNames.h"

namespace nimbrel {

namespace {

constexpr const char* propertiesChangedSignal = "PropertiesChanged";

}  // namespace

NetworkManagerWiFiSignals::NetworkManagerWiFiSignals(QDBusConnection bus, SystemControlEventHandler onEvent)
    : bus_(std::move(bus)),
      onEvent_(std::move(onEvent)),
      watcher_(new QDBusServiceWatcher(QLatin1String(networkManagerService), bus_,
                                       QDBusServiceWatcher::WatchForOwnerChange, this)) {
    connect(
        watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& newOwner) {
            onEvent_(newOwner.isEmpty() ? SystemControlBackendEvent::interrupted : SystemControlBackendEvent::changed);
        });
    listening_ = bus_.connect(QLatin1String(networkManagerService), QLatin1String(networkManagerPath),
                              QLatin1String(dbusPropertiesInterface), QLatin1String(propertiesChangedSignal), this,
                              SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

NetworkManagerWiFiSignals::~NetworkManagerWiFiSignals() {
    bus_.disconnect(QLatin1String(networkManagerService), QLatin1String(networkManagerPath),
                    QLatin1String(dbusPropertiesInterface), QLatin1String(propertiesChangedSignal), this,
                    SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

void NetworkManagerWiFiSignals::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                                  const QStringList& invalidated) {
    if (interface != QLatin1String(networkManagerInterface)) return;
    for (const char* name : {"WirelessEnabled", "WirelessHardwareEnabled", "Devices"}) {
        if (changed.contains(QLatin1String(name)) || invalidated.contains(QLatin1String(name))) {
            onEvent_(SystemControlBackendEvent::changed);
            return;
        }
    }
}

}  // namespace nimbrel
