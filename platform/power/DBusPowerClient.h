#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/concurrency/ObserverList.h"
#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/dbus/DBusReadRetry.h"
#include "platform/power/PowerClient.h"

namespace nimbrel {

// The power state of the desktop over D-Bus (normally the system bus): UPower's display device (is
// present, percentage, state) and its OnBattery property, the power-profiles daemon's active profile
// ("power-saver" is Low Power Mode). It keeps the last values each service told and listens for their
// PropertiesChanged signals: it never polls, never waits for an answer and never starts a service.
// Installing the notifications (at start, again after each wake and at each retry) reads every property
// afresh (a call per object, answered on the main loop), so the values are known only from then on. A read
// that fails, or has no answer within a second, leaves the object's values empty and is tried again while
// the service's name has an owner (DBusReadRetry), and a late answer is still taken. Notifications asked
// for while the bus is still waiting are installed once it is settled. A service that goes
// away takes its values with it, and one that (re)appears is read again; the fresh readings, the failed
// ones and the departures are told to the observers as baselines, the property changes as changes. What the
// services send is not trusted: a percentage that is not a finite number is dropped, one outside 0...100 is held within
// it, and a value of the wrong type counts as absent. A missing profiles daemon reads as Low Power Mode off.
//
// Main thread only; its observers are called there.
class DBusPowerClient final : public QObject, public PowerClient {
    Q_OBJECT

public:
    static constexpr const char* upowerService = "org.freedesktop.UPower";

    explicit DBusPowerClient(std::shared_ptr<DesktopBus> bus);

    PowerReading read() const override;
    bool installChangeNotifications() override;
    [[nodiscard]] Subscription addChangeObserver(std::function<void(PowerReadingKind)> observer) override;
    // UPower has answered since it last appeared.
    bool isAvailable() const override;
    // The watch of UPower's name.
    const std::shared_ptr<DBusNameOwnerWatch>& upower() const { return services_[0]; }

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void serviceLeft(std::size_t service);
    void disconnectSignals();
    DBusReadRetry makeRead(std::size_t index);
    void readProperties(std::size_t index);

    std::shared_ptr<DesktopBus> bus_;
    // The watches of UPower's name and of the profiles daemon's, in that order.
    std::array<std::shared_ptr<DBusNameOwnerWatch>, 2> services_;
    // The last values of the display device, UPower itself and the profiles daemon, in that order.
    std::array<QVariantMap, 3> properties_;
    // The reads of each object.
    std::array<DBusReadRetry, 3> reads_;
    ObserverList<void(PowerReadingKind)> changeObservers_;
    std::array<Subscription, 2> ownerChanges_;
    // The notifications were asked for: installed once the bus is settled where it was still waiting.
    bool notificationsWanted_ = false;
    Subscription settled_;
};

}  // namespace nimbrel
