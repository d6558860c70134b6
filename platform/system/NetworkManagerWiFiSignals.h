#pragma once

#include <mutex>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/system/SystemControlBackends.h"

class QDBusServiceWatcher;

namespace nimbrel {

// What NetworkManager tells of its radio, heard on the thread that made this object (the main one) for
// as long as it lives, and passed on while a handler is armed: a change of its properties is `changed`,
// its name losing its owner `interrupted` (it is expected back), the name owned again `changed`. Arming
// and disarming may happen on any thread; nothing is passed on after `disarm` returns but what a call
// already under way delivers.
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

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void deliver(SystemControlBackendEvent event);

    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_;
    bool listening_ = false;
    std::mutex handlerLock_;
    SystemControlEventHandler onEvent_;
};

}  // namespace nimbrel
