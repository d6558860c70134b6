#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include <QDBusError>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "core/concurrency/Subscription.h"
#include "core/system/SystemControlBackends.h"
#include "platform/dbus/DBusReadRetry.h"
#include "platform/network/NetworkManagerConnection.h"

namespace nimbrel {

// What NetworkManager tells of its radio, heard through the program's one NetworkManagerConnection on the
// thread that made this object (the main one) for as long as it lives, and passed on while a handler is armed: a change
// of its properties is `changed`, its name losing its owner `interrupted` (it is expected back), the name owned again
// `changed`. A reading that ended in a failure of the manager's (not its absence) is followed, while armed and while
// the name has an owner, by a `changed` after a back-off (DBusReadRetry), so the control is read again
// without anyone asking; so is one made while the manager's bus was still waiting, once it is settled. Arming,
// disarming and telling a reading's end may happen on any thread; nothing is passed on after `disarm` returns but what
// a call already under way delivers.
class NetworkManagerWiFiSignals final : public QObject {
    Q_OBJECT

public:
    explicit NetworkManagerWiFiSignals(std::shared_ptr<NetworkManagerConnection> manager);
    NetworkManagerWiFiSignals(const NetworkManagerWiFiSignals&) = delete;
    NetworkManagerWiFiSignals& operator=(const NetworkManagerWiFiSignals&) = delete;

    // False when the bus would not deliver the manager's property changes.
    bool isListening() const { return manager_->isListening(); }
    void arm(SystemControlEventHandler onEvent);
    void disarm();
    // A reading of the manager ended, with the error that failed it or none.
    void readingEnded(std::optional<QDBusError> failure);

private:
    void propertiesChanged(const QVariantMap& changed, const QStringList& invalidated);
    void deliver(SystemControlBackendEvent event);
    bool isArmed();

    std::shared_ptr<NetworkManagerConnection> manager_;
    std::mutex handlerLock_;
    SystemControlEventHandler onEvent_;
    // Used on this object's thread only.
    DBusReadRetry readings_;
    Subscription ownerChanges_;
    Subscription propertyChanges_;
    Subscription settled_;
};

}  // namespace nimbrel
