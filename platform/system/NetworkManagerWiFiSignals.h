#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/system/SystemControlBackends.h"

class QDBusServiceWatcher;

namespace nimbrel {

// What NetworkManager tells of its radio while this object lives, on the thread that made it (the
// main one): a change of its properties is `changed`, its name losing its owner `interrupted` (it is
// expected back), the name owned again `changed`. Nothing is delivered once it is gone.
class NetworkManagerWiFiSignals final : public QObject {
    Q_OBJECT

public:
    NetworkManagerWiFiSignals(QDBusConnection bus, SystemControlEventHandler onEvent);
    ~NetworkManagerWiFiSignals() override;
    NetworkManagerWiFiSignals(const NetworkManagerWiFiSignals&) = delete;
    NetworkManagerWiFiSignals& operator=(const NetworkManagerWiFiSignals&) = delete;

    // False when the bus would not deliver the manager's property changes.
    bool isListening() const { return listening_; }

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    QDBusConnection bus_;
    SystemControlEventHandler onEvent_;
    QDBusServiceWatcher* watcher_;
    bool listening_ = false;
};

}  // namespace nimbrel
