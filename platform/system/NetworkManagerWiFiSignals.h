#pragma once

#include <mutex>
#include <optional>

#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/system/SystemControlBackends.h"
#include "platform/DBusReadRetry.h"

class QDBusServiceWatcher;

namespace nimbrel {

// What NetworkManager tells of its radio, heard on the thread that made this object (the main one) for
// as long as it lives, and passed on while a handler is armed: a change of its properties is `changed`,
// its name losing its owner `interrupted` (it is expected back), the name owned again `changed`. A
// reading that ended in a failure of the manager's (not its absence) is followed, while armed and while
// the name has an owner, by a `changed` after a back-off (DBusReadRetry), so the control is read again
// without anyone asking. Arming, disarming and telling a reading's end may happen on any thread; nothing
// is passed on after `disarm` returns but what a call already under way delivers.
class NetworkManagerWiFiSignals final : public QObject {
    Q_OBJECT

public:
    explicit NetworkManagerWiFiSignals(QDBusConnection bus);
    ~NetworkManagerWiFiSignals() override;
    NetworkManagerWiFiSignals(const NetworkManagerWiFiSignals&) = delete;
    NetworkManagerWiFiSignals& operator=(const NetworkManagerWiFiSignals&) = delete;

    // False when the bus would not deliver the manager's property changes.
    bool isListening() const { return listening_; }
    void arm(SystemControlEventHandler onEvent);
    void disarm();
    // A reading of the manager ended, with the error that failed it or none.
    void readingEnded(std::optional<QDBusError> failure);

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void deliver(SystemControlBackendEvent event);
    bool isArmed();

    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_;
    bool listening_ = false;
    std::mutex handlerLock_;
    SystemControlEventHandler onEvent_;
    // Used on this object's thread only.
    DBusReadRetry readings_;
};

}  // namespace nimbrel
