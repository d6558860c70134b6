#pragma once

#include <functional>
#include <memory>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "platform/dbus/DBusNameOwnerWatch.h"

namespace nimbrel {

// The program's one following of NetworkManager on a bus (the system bus in the program): the watch of
// its name, and the changes of the manager object's own properties (its PropertiesChanged for the
// manager's interface), heard once and told to every client built on it: the network path and the Wi-Fi
// power. Nothing is read or started here. Made, followed and let go on the main thread; the bus itself
// may be used from any thread.
class NetworkManagerConnection final : public QObject {
    Q_OBJECT

public:
    explicit NetworkManagerConnection(QDBusConnection bus);
    ~NetworkManagerConnection() override;
    NetworkManagerConnection(const NetworkManagerConnection&) = delete;
    NetworkManagerConnection& operator=(const NetworkManagerConnection&) = delete;

    const QDBusConnection& bus() const { return bus_; }
    // The watch of the manager's name.
    const std::shared_ptr<DBusNameOwnerWatch>& service() const { return service_; }
    // False when the bus would not deliver the manager's property changes.
    bool isListening() const { return listening_; }

    // Told each change of the manager's properties: the changed values and the names invalidated.
    [[nodiscard]] Subscription addPropertiesObserver(
        std::function<void(const QVariantMap& changed, const QStringList& invalidated)> observer) {
        return observers_.add(std::move(observer));
    }

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    QDBusConnection bus_;
    std::shared_ptr<DBusNameOwnerWatch> service_;
    bool listening_ = false;
    ObserverList<void(const QVariantMap&, const QStringList&)> observers_;
};

}  // namespace nimbrel
