/*
 * Passes what the NetworkManager connection tells on to one handler, which is present only while
 * armed. Owner changes, property changes, the bus settling and the retry object all end in
 * `deliver`, which takes the handler under the lock and calls it outside. `readingEnded` feeds the
 * outcome of each reading back to the retry object, on this object's thread.
 */
#include "platform/system/NetworkManagerWiFiSignals.h"

#include <chrono>
#include <utility>

namespace nimbrel {

namespace {

constexpr DBusReadRetry::Schedule readingSchedule{.first = std::chrono::seconds(1)};

}  // namespace

NetworkManagerWiFiSignals::NetworkManagerWiFiSignals(std::shared_ptr<NetworkManagerConnection> manager)
    : manager_(std::move(manager)),
      readings_(
          *manager_->service(), [this] { deliver(SystemControlBackendEvent::changed); }, {}, readingSchedule),
      ownerChanges_(manager_->service()->addOwnerObserver([this](bool owned) {
          if (!owned) deliver(SystemControlBackendEvent::interrupted);
      })),
      propertyChanges_(
          manager_->addPropertiesObserver([this](const QVariantMap& changed, const QStringList& invalidated) {
              propertiesChanged(changed, invalidated);
          })),
      settled_(manager_->service()->bus()->whenSettled(
          [this](const QDBusConnection&) { deliver(SystemControlBackendEvent::changed); })) {}

void NetworkManagerWiFiSignals::arm(SystemControlEventHandler onEvent) {
    const std::lock_guard lock(handlerLock_);
    onEvent_ = std::move(onEvent);
}

void NetworkManagerWiFiSignals::disarm() {
    // Declared outside the locked block so that whatever the handler owns is destroyed after the
    // unlock; a destructor calling back in here would otherwise deadlock.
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
        // A `disarm` may have come before this queued call ran; noting the failure then would
        // start a back-off nobody wants.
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
        // Calling a copy lets the handler arm or disarm without deadlock.
        onEvent = onEvent_;
    }
    if (onEvent) onEvent(event);
}

void NetworkManagerWiFiSignals::propertiesChanged(const QVariantMap& changed, const QStringList& invalidated) {
    for (const char* name : {"WirelessEnabled", "WirelessHardwareEnabled", "Devices"}) {
        // An invalidated property carries no new value, but it still calls for a reading. A signal
        // naming two of these delivers one `changed`.
        if (changed.contains(QLatin1String(name)) || invalidated.contains(QLatin1String(name))) {
            deliver(SystemControlBackendEvent::changed);
            return;
        }
    }
}

}  // namespace nimbrel
