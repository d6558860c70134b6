#include "platform/power/DBusPowerClient.h"

#include <array>
#include <chrono>
#include <utility>

#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/dbus/DBusProperties.h"

namespace nimbrel {

namespace {

// A power service answers at once; one that has not within this is late.
constexpr DBusReadRetry::Schedule powerReadSchedule{.first = std::chrono::seconds(1)};

// The services the client follows, in the order of its watches.
constexpr std::array<const char*, 2> services{DBusPowerClient::upowerService, "net.hadess.PowerProfiles"};

// One object whose properties the client follows, and the index of its service.
struct Watched {
    std::size_t service;
    const char* path;
    const char* interface;
};

constexpr Watched displayDevice{0, "/org/freedesktop/UPower/devices/DisplayDevice", "org.freedesktop.UPower.Device"};
constexpr Watched upower{0, "/org/freedesktop/UPower", "org.freedesktop.UPower"};
constexpr Watched powerProfiles{1, "/net/hadess/PowerProfiles", "net.hadess.PowerProfiles"};
// In the order of the client's properties.
constexpr std::array watched{displayDevice, upower, powerProfiles};
constexpr std::size_t upowerIndex = 1;

// UPower's device state "charging".
constexpr unsigned chargingState = 1;

bool flag(const QVariantMap& properties, const char* name) {
    const QVariant value = properties.value(QLatin1String(name));
    return value.typeId() == QMetaType::Bool && value.toBool();
}

std::optional<int> percent(const QVariantMap& properties) {
    const QVariant value = properties.value(QStringLiteral("Percentage"));
    if (value.typeId() != QMetaType::Double) {
        return std::nullopt;
    }
    return batteryPercentFromReport(value.toDouble());
}

bool isCharging(const QVariantMap& properties) {
    const QVariant value = properties.value(QStringLiteral("State"));
    return value.typeId() == QMetaType::UInt && value.toUInt() == chargingState;
}

QDBusMessage getAllCall(const Watched& object) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(services[object.service]), QLatin1String(object.path),
                                       QLatin1String(dbusPropertiesInterface), QStringLiteral("GetAll"));
    call << QLatin1String(object.interface);
    return call;
}

}  // namespace

DBusPowerClient::DBusPowerClient(std::shared_ptr<DesktopBus> bus)
    : bus_(std::move(bus)),
      services_{std::make_shared<DBusNameOwnerWatch>(bus_, QLatin1String(services[0])),
                std::make_shared<DBusNameOwnerWatch>(bus_, QLatin1String(services[1]))},
      reads_{makeRead(0), makeRead(1), makeRead(2)} {
    for (std::size_t service = 0; service < services.size(); ++service) {
        ownerChanges_[service] = services_[service]->addOwnerObserver([this, service](bool owned) {
            if (!owned) serviceLeft(service);
        });
    }
    settled_ = bus_->whenSettled([this](const QDBusConnection&) {
        if (notificationsWanted_) installChangeNotifications();
    });
}

PowerReading DBusPowerClient::read() const {
    const auto& [device, upowerItself, profiles] = properties_;
    const bool lowPowerMode = profiles.value(QStringLiteral("ActiveProfile")).toString() ==
                              QLatin1String("power-saver");
    if (!flag(device, "IsPresent")) {
        return {.hasBattery = false, .isOnACPower = true, .isLowPowerModeOn = lowPowerMode};
    }
    return {
        .hasBattery = true,
        .isOnACPower = !flag(upowerItself, "OnBattery"),
        .isCharging = isCharging(device),
        .batteryPercent = percent(device),
        .isLowPowerModeOn = lowPowerMode,
    };
}

bool DBusPowerClient::installChangeNotifications() {
    notificationsWanted_ = true;
    if (!bus_->isSettled()) return true;
    disconnectSignals();
    QDBusConnection bus = bus_->connection();
    bool connected = bus.isConnected();
    for (const Watched& object : watched) {
        connected = bus.connect(QLatin1String(services[object.service]), QLatin1String(object.path),
                                QLatin1String(dbusPropertiesInterface), QLatin1String(dbusPropertiesChangedSignal),
                                this, SLOT(propertiesChanged(QString, QVariantMap, QStringList))) &&
                    connected;
    }
    for (DBusReadRetry& read : reads_) {
        read.readNow();
    }
    return connected;
}

Subscription DBusPowerClient::addChangeObserver(std::function<void(PowerReadingKind)> observer) {
    return changeObservers_.add(std::move(observer));
}

void DBusPowerClient::disconnectSignals() {
    for (const Watched& object : watched) {
        bus_->connection().disconnect(QLatin1String(services[object.service]), QLatin1String(object.path),
                                      QLatin1String(dbusPropertiesInterface),
                                      QLatin1String(dbusPropertiesChangedSignal), this,
                                      SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    }
}

// A daemon that restarts tells nothing of its first state: its objects are read again once it is back
// (their reads follow its name). Until the answer comes the values it had stand, so that a service seen
// appearing only after it was read already shows no gap. A service going or coming is no change of the
// computer's power: both are told as baselines.
void DBusPowerClient::serviceLeft(std::size_t service) {
    for (std::size_t index = 0; index < watched.size(); ++index) {
        if (watched[index].service == service) properties_[index].clear();
    }
    changeObservers_.notify(PowerReadingKind::baseline);
}

// A read that fails or is late leaves the object's properties empty, as after the service went away.
DBusReadRetry DBusPowerClient::makeRead(std::size_t index) {
    return DBusReadRetry(
        *services_[watched[index].service], [this, index] { readProperties(index); },
        [this, index](const QDBusError&) {
            properties_[index].clear();
            changeObservers_.notify(PowerReadingKind::baseline);
        },
        powerReadSchedule);
}

// Never starts a service that is not running.
void DBusPowerClient::readProperties(std::size_t index) {
    QDBusMessage call = getAllCall(watched[index]);
    call.setAutoStartService(false);
    reads_[index].send(bus_->connection(), call, [this, index](const QDBusMessage& reply) {
        properties_[index] = dbusPropertiesOf(reply);
        changeObservers_.notify(PowerReadingKind::baseline);
    });
}

bool DBusPowerClient::isAvailable() const {
    return !properties_[upowerIndex].isEmpty();
}

void DBusPowerClient::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                        const QStringList& invalidated) {
    for (std::size_t index = 0; index < watched.size(); ++index) {
        if (interface != QLatin1String(watched[index].interface)) {
            continue;
        }
        for (auto entry = changed.begin(); entry != changed.end(); ++entry) {
            properties_[index].insert(entry.key(), entry.value());
        }
        for (const QString& name : invalidated) {
            properties_[index].remove(name);
        }
        changeObservers_.notify(PowerReadingKind::change);
        return;
    }
}

}  // namespace nimbrel
