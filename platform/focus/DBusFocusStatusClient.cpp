#include "platform/focus/DBusFocusStatusClient.h"

#include <chrono>
#include <utility>

#include <QDBusMessage>
#include <QDBusVariant>
#include <QTimer>

#include "platform/dbus/DBusProperties.h"

namespace nimbrel {

namespace {

const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString inhibitedProperty = QStringLiteral("Inhibited");

// A server answers at once; one that has not within this is late, and the value unknown until it does.
constexpr DBusReadRetry::Schedule inhibitedReadSchedule{.first = std::chrono::seconds(2)};

std::optional<bool> inhibitedValue(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<bool>()) {
        return std::nullopt;
    }
    return value.toBool();
}

QDBusMessage getInhibitedCall() {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(DBusFocusStatusClient::serviceName),
                                                       objectPath, QString::fromLatin1(dbusPropertiesInterface),
                                                       QStringLiteral("Get"));
    // A server that is not running is not started for it: its arrival is heard through the watcher.
    call.setAutoStartService(false);
    call << QString::fromLatin1(DBusFocusStatusClient::serviceName) << inhibitedProperty;
    return call;
}

}  // namespace

DBusFocusStatusClient::DBusFocusStatusClient(std::shared_ptr<DesktopBus> bus)
    : bus_(std::move(bus)),
      server_(bus_, QString::fromLatin1(serviceName)),
      read_(
          server_, [this] { refresh(); }, [this](const QDBusError&) { setInhibited(std::nullopt); },
          inhibitedReadSchedule),
      // The value goes with the owner; a new owner's is read afresh (the read follows the name).
      ownerChanges_(server_.addOwnerObserver([this](bool) {
          ++owners_;
          setInhibited(std::nullopt);
      })) {
    settled_ = bus_->whenSettled([this](QDBusConnection connection) {
        connection.connect(QString::fromLatin1(serviceName), objectPath, dbusPropertiesInterface,
                           QStringLiteral("PropertiesChanged"), this,
                           SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
        read_.readNow();
    });
}

DBusFocusStatusClient::~DBusFocusStatusClient() {
    bus_->connection().disconnect(QString::fromLatin1(serviceName), objectPath, dbusPropertiesInterface,
                                  QStringLiteral("PropertiesChanged"), this,
                                  SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

void DBusFocusStatusClient::requestAuthorization(std::function<void()> answered) {
    QTimer::singleShot(0, this, std::move(answered));
}

Subscription DBusFocusStatusClient::addChangeObserver(std::function<void()> handler) {
    return observers_.add(std::move(handler));
}

// Every answer and every change is told, an answer that leaves the value as it was included: an observer
// learns so that the server has answered (or cannot).
void DBusFocusStatusClient::setInhibited(std::optional<bool> inhibited) {
    inhibited_ = inhibited;
    observers_.notify();
}

void DBusFocusStatusClient::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                              const QStringList& invalidated) {
    if (interface != QString::fromLatin1(serviceName)) {
        return;
    }
    if (const auto found = changed.constFind(inhibitedProperty); found != changed.constEnd()) {
        // A read asked before the change answers with an older value.
        read_.forget();
        setInhibited(inhibitedValue(*found));
    } else if (invalidated.contains(inhibitedProperty)) {
        read_.readNow();
    }
}

void DBusFocusStatusClient::refresh() {
    read_.send(bus_->connection(), getInhibitedCall(), [this](const QDBusMessage& reply) {
        setInhibited(reply.signature() == QLatin1String("v")
                         ? inhibitedValue(reply.arguments().constFirst().value<QDBusVariant>().variant())
                         : std::nullopt);
    });
}

}  // namespace nimbrel
