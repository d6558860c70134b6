/*
 * Keeps a copy of three NetworkManager properties and turns it into a connectivity path for
 * observers. A full read fills the copy, change signals update it, and a lost owner or failed read
 * empties it. After a read or a change, `tellIfChanged` derives the path and compares it with
 * `told_`; `tellAbsent` reports the loss. `told_` and `absenceTold_` together hold what the
 * observers last heard, so neither a path nor an absence is repeated.
 */
#include "platform/network/NetworkManagerPathClient.h"

#include <chrono>
#include <utility>

#include <QDBusMessage>

#include "platform/dbus/DBusProperties.h"
#include "platform/system/NetworkManagerNames.h"

namespace nimbrel {

namespace {

// The manager answers at once; one that has not within this is late.
constexpr DBusReadRetry::Schedule networkManagerReadSchedule{.first = std::chrono::seconds(5)};
// The properties the path is made of; a change of any other is no change of the path.
const QStringList pathProperties{QStringLiteral("State"), QStringLiteral("PrimaryConnectionType"),
                                 QStringLiteral("Metered")};

// A number the manager sent; `fallback` when it is absent or of another type.
std::uint32_t number(const QVariantMap& properties, const QString& name, std::uint32_t fallback) {
    const QVariant value = properties.value(name);
    // The type is checked because `toUInt` would also convert other types: a string "70" gives
    // `fallback` here, not 70.
    return value.typeId() == QMetaType::UInt ? value.toUInt() : fallback;
}

}  // namespace

std::optional<ConnectivityContent> NetworkManagerPathClient::pathOf(std::uint32_t state,
                                                                    const QString& primaryConnectionType,
                                                                    std::uint32_t metered) {
    using Interface = ConnectivityContent::InterfaceClass;
    if (state == stateUnknown) {
        return std::nullopt;
    }
    // State 70 with "802-11-wireless" and metered 3 gives online, wifi, expensive; any other known
    // state gives offline with no interface, whatever the connection type says.
    const bool online = state == stateConnectedGlobal;
    Interface interface = Interface::none;
    if (online) {
        if (primaryConnectionType == QLatin1String("802-11-wireless")) {
            interface = Interface::wifi;
        } else if (primaryConnectionType == QLatin1String("802-3-ethernet")) {
            interface = Interface::wired;
        } else if (primaryConnectionType == QLatin1String("gsm") || primaryConnectionType == QLatin1String("cdma")) {
            interface = Interface::cellular;
        } else {
            interface = Interface::other;
        }
    }
    return ConnectivityContent{.isOnline = online,
                               .interface = interface,
                               .isExpensive = metered == meteredYes || metered == meteredGuessYes};
}

// The subscriptions are the last members, so they are made once `read_` and `properties_` exist
// and are released before them; `settled_` comes last because its callback starts the first read.
NetworkManagerPathClient::NetworkManagerPathClient(std::shared_ptr<NetworkManagerConnection> manager)
    : manager_(std::move(manager)),
      read_(
          *manager_->service(), [this] { readManager(); },
          [this](const QDBusError&) {
              // Emptying the copy also makes `propertiesChanged` ignore signals until a read
              // succeeds.
              properties_.clear();
              tellAbsent();
          },
          networkManagerReadSchedule),
      ownerChanges_(manager_->service()->addOwnerObserver([this](bool owned) {
          if (owned) return;
          properties_.clear();
          tellAbsent();
      })),
      propertyChanges_(
          manager_->addPropertiesObserver([this](const QVariantMap& changed, const QStringList& invalidated) {
              propertiesChanged(changed, invalidated);
          })),
      settled_(manager_->service()->bus()->whenSettled([this](const QDBusConnection&) { read_.readNow(); })) {}

std::optional<ConnectivityContent> NetworkManagerPathClient::currentPath() const {
    return pathOf(number(properties_, QStringLiteral("State"), stateUnknown),
                  properties_.value(QStringLiteral("PrimaryConnectionType")).toString(),
                  number(properties_, QStringLiteral("Metered"), 0));
}

Subscription NetworkManagerPathClient::addPathObserver(
    std::function<void(const std::optional<ConnectivityContent>&)> observer) {
    return observers_.add(std::move(observer));
}

void NetworkManagerPathClient::readManager() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(networkManagerService), QLatin1String(networkManagerPath),
                                       QLatin1String(dbusPropertiesInterface), QStringLiteral("GetAll"));
    call << QLatin1String(networkManagerInterface);
    // Without this, the bus could start the manager just to answer the call.
    call.setAutoStartService(false);
    read_.send(manager_->bus(), call, [this](const QDBusMessage& reply) {
        const QVariantMap answered = dbusPropertiesOf(reply);
        // Cleared first, so that a property missing from this answer does not keep its value from
        // an earlier one.
        properties_.clear();
        for (const QString& name : pathProperties) {
            if (answered.contains(name)) properties_.insert(name, answered.value(name));
        }
        tellIfChanged();
    });
}

void NetworkManagerPathClient::propertiesChanged(const QVariantMap& changed, const QStringList& invalidated) {
    // A signal carries only what changed, so it cannot stand in for a full read: State 70 alone
    // would be told as online over an interface of class `other`.
    if (properties_.isEmpty()) {
        return;
    }
    for (const QString& name : pathProperties) {
        if (changed.contains(name)) properties_.insert(name, changed.value(name));
        // A removed property reads as its fallback: Metered as 0, so not expensive, and State as
        // unknown, so no path.
        if (invalidated.contains(name)) properties_.remove(name);
    }
    tellIfChanged();
}

void NetworkManagerPathClient::tellIfChanged() {
    const auto path = currentPath();
    // An unknown state is not told, and `told_` keeps the last path, so a return to that same path
    // is silent too.
    if (!path || path == told_) {
        return;
    }
    // Both are set before the observers run, so one that asks `isPathUnavailable` gets the new
    // answer.
    told_ = path;
    absenceTold_ = false;
    observers_.notify(*path);
}

// A manager that is gone or does not answer is told once, as no path, whether or not a path was told before.
void NetworkManagerPathClient::tellAbsent() {
    if (absenceTold_) {
        return;
    }
    // Forgetting the last path lets the same one be told again when the manager returns: wifi,
    // absent, wifi reaches the observers as three calls.
    told_.reset();
    absenceTold_ = true;
    observers_.notify(std::nullopt);
}

}  // namespace nimbrel
