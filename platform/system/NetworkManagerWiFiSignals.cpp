#include "platform/system/NetworkManagerWiFiSignals.h"

#include <chrono>
#include <utility>

#include <QDBusServiceWatcher>

#include "platform/DBusProperties.h"
#include "platform/system/NetworkManagerNames.h"

namespace nimbrel {

namespace {

constexpr const char* propertiesChangedSignal = "PropertiesChanged";
constexpr DBusReadRetry::Schedule readingSchedule{.first = std::chrono::seconds(1)};

}  // namespace

NetworkManagerWiFiSignals::NetworkManagerWiFiSignals(QDBusConnection bus)
    : bus_(std::move(bus)),
      watcher_(new QDBusServiceWatcher(QLatin1String(networkManagerService), bus_,
                                       QDBusServiceWatcher::WatchForOwnerChange, this)),
      readings_([this] { deliver(SystemControlBackendEvent::changed); }, {}, readingSchedule) {
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (newOwner.isEmpty()) {
                    readings_.forget();
                    deliver(SystemControlBackendEvent::interrupted);
                } else {
                    readings_.readAfresh();
                }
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

void NetworkManagerWiFiSignals::arm(SystemControlEventHandler onEvent) {
    const std::lock_guard lock(handlerLock_);
    onEvent_ = std::move(onEvent);
}

void NetworkManagerWiFiSignals::disarm() {
    SystemControlEventHandler gone;
    {
        const std::lock_guard lock(handlerLock_);
        // The handler goes outside the lock.
        std::swap(gone, onEvent_);
    }
    QMetaObject::invokeMethod(this, [this] { readings_.forget(); });
}

void NetworkManagerWiFiSignals::readingEnded(std::optional<QDBusError> failure) {
    QMetaObject::invokeMethod(this, [this, failure = std::move(failure)] {
        if (!isArmed()) {
            return;
        }
        if (failure) {
            readings_.readFailed(*failure);
        } else {
            readings_.readSucceeded();
        }
    });
}

bool NetworkManagerWiFiSignals::isArmed() {
    const std::lock_guard lock(handlerLock_);
    return static_cast<bool>(onEvent_);
}

void NetworkManagerWiFiSignals::deliver(SystemControlBackendEvent event) {
    SystemControlEventHandler onEvent;
    {
        const std::lock_guard lock(handlerLock_);
        onEvent = onEvent_;
    }
    if (onEvent) onEvent(event);
}

void NetworkManagerWiFiSignals::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                                  const QStringList& invalidated) {
    if (interface != QLatin1String(networkManagerInterface)) return;
    for (const char* name : {"WirelessEnabled", "WirelessHardwareEnabled", "Devices"}) {
        if (changed.contains(QLatin1String(name)) || invalidated.contains(QLatin1String(name))) {
            deliver(SystemControlBackendEvent::changed);
            return;
        }
    }
}

}  // namespace nimbrel
