#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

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
// power. Nothing is read or started here; on a bus still waiting, the changes are listened to once it is
// settled. Made, followed and let go on the main thread; the bus's connection may be used from any thread.
class NetworkManagerConnection final : public QObject {
    Q_OBJECT

public:
    explicit NetworkManagerConnection(std::shared_ptr<DesktopBus> bus);
    ~NetworkManagerConnection() override;
    NetworkManagerConnection(const NetworkManagerConnection&) = delete;
    NetworkManagerConnection& operator=(const NetworkManagerConnection&) = delete;

    // The bus's connection; one that is not connected until the bus is settled. Any thread.
    QDBusConnection bus() const;
    // The bus's connection once the bus is settled, waited for until `deadline` at most (a thread that
    // reads the manager blocking, within the time it gives the manager to answer). Not on the main thread.
    QDBusConnection busBy(std::chrono::steady_clock::time_point deadline) const;
    // The watch of the manager's name.
    const std::shared_ptr<DBusNameOwnerWatch>& service() const { return service_; }
    // False when the bus would not deliver the manager's property changes; true while it is still waiting.
    // Any thread.
    bool isListening() const { return listening_; }

    // Told each change of the manager's properties: the changed values and the names invalidated.
    [[nodiscard]] Subscription addPropertiesObserver(
        std::function<void(const QVariantMap& changed, const QStringList& invalidated)> observer) {
        return observers_.add(std::move(observer));
    }

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void listen(QDBusConnection bus);

    std::shared_ptr<DBusNameOwnerWatch> service_;
    mutable std::mutex busLock_;
    mutable std::condition_variable busSettled_;
    std::optional<QDBusConnection> bus_;
    std::atomic<bool> listening_ = true;
    ObserverList<void(const QVariantMap&, const QStringList&)> observers_;
    Subscription settled_;
};

}  // namespace nimbrel
