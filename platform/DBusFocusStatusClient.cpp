/*
 * Keeps the last known "Inhibited" value in `inhibited_`, so that reading it never touches the
 * bus. The value comes from a blocking read in the constructor, from PropertiesChanged signals and
 * from the asynchronous `refresh`. These share the counter `request_`, by which a late answer is
 * told from the newest one.
 */
#include "platform/DBusFocusStatusClient.h"

#include <utility>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

#include "platform/DBusProperties.h"
#include "platform/DBusServiceQuery.h"

namespace nimbrel {

namespace {

const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString inhibitedProperty = QStringLiteral("Inhibited");

// A bound on how long a silent server keeps the value unknown, and on the wait for the first answer.
constexpr int callTimeoutMilliseconds = 2000;

// Only a real boolean counts. `toBool` would also convert numbers and strings, so the type is
// checked first and anything else reads as no value.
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
    // Get takes the interface's name and then the property's; the interface is called the same as
    // the service.
    call << QString::fromLatin1(DBusFocusStatusClient::serviceName) << inhibitedProperty;
    return call;
}

}  // namespace

bool DBusFocusStatusClient::isOffered(const QDBusConnection& bus) {
    return isDBusServiceRegistered(bus, serviceName);
}

DBusFocusStatusClient::DBusFocusStatusClient(QDBusConnection bus)
    : bus_(std::move(bus)),
      serviceWatcher_(new QDBusServiceWatcher(QString::fromLatin1(serviceName), bus_,
                                              QDBusServiceWatcher::WatchForOwnerChange, this)) {
    // Subscribed before the first read, so that a change made while that read waits is not missed.
    bus_.connect(QString::fromLatin1(serviceName), objectPath, dbusPropertiesInterface,
                 QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    connect(serviceWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // The value belonged to the server that held the name before, so it is dropped on
                // each owner change. An empty new owner means that nobody holds the name and there
                // is no one to ask.
                inhibited_.reset();
                if (!newOwner.isEmpty()) {
                    refresh();
                }
            });
    // Waited for, so that a source started right after reads the server's state and not its absence.
    ++request_;
    const QDBusReply<QDBusVariant> reply = bus_.call(getInhibitedCall(), QDBus::Block, callTimeoutMilliseconds);
    // An error, a time-out or a value of another type leaves this empty; construction goes on all
    // the same.
    inhibited_ = reply.isValid() ? inhibitedValue(reply.value().variant()) : std::nullopt;
}

DBusFocusStatusClient::~DBusFocusStatusClient() {
    // These arguments must stay the same as those of the constructor's `connect`, since only a
    // matching subscription is removed.
    bus_.disconnect(QString::fromLatin1(serviceName), objectPath, dbusPropertiesInterface,
                    QStringLiteral("PropertiesChanged"), this,
                    SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

void DBusFocusStatusClient::requestAuthorization(std::function<void()> answered) {
    // Runs from the event loop and not inside this call, so the caller gets control back first.
    // With `this` as the context, it is dropped if the client is destroyed before then.
    QTimer::singleShot(0, this, std::move(answered));
}

void DBusFocusStatusClient::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                              const QStringList& invalidated) {
    // The signal names the interface whose properties changed; those of the object's other
    // interfaces are of no concern here.
    if (interface != QString::fromLatin1(serviceName)) {
        return;
    }
    if (const auto found = changed.constFind(inhibitedProperty); found != changed.constEnd()) {
        // Counting up makes an answer still on its way out of date: with request 3 in flight the
        // counter becomes 4, and the reply to 3 is ignored when it comes.
        ++request_;
        inhibited_ = inhibitedValue(*found);
    } else if (invalidated.contains(inhibitedProperty)) {
        // The server announced a change without sending the new value, so it has to be read.
        refresh();
    }
}

// The former value stays readable until the answer arrives, unless the caller cleared it first.
void DBusFocusStatusClient::refresh() {
    const int request = ++request_;
    auto* const watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(getInhibitedCall(), callTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* answered) {
        // Deleted later because the watcher is still emitting the signal that runs this handler.
        answered->deleteLater();
        if (request != request_) {
            return;
        }
        const QDBusPendingReply<QDBusVariant> reply = *answered;
        inhibited_ = reply.isError() ? std::nullopt : inhibitedValue(reply.value().variant());
    });
}

}  // namespace nimbrel
