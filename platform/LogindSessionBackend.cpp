/*
 * Follows one login session over D-Bus and turns its changes into workspace and lock callbacks.
 * The constructor, and each later arrival of the manager, starts the same chain: ask for the
 * session's path, subscribe to its signals, read its properties. Full reads and change signals
 * both end in apply, which compares the state before and after and reports only differences.
 * Replies arrive through the event loop, and a failed one leaves the state as it was.
 */
#include "platform/LogindSessionBackend.h"

#include <utility>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include "platform/DBusAsyncCall.h"
#include "platform/DBusProperties.h"

namespace nimbrel {

namespace {

const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// Runs `handle` with the reply when the call ends, on this object's thread.
template <typename Reply, typename Handler>
void whenAnswered(QObject* context, const QDBusPendingCall& call, Handler handle) {
    // Being a child of the context, the watcher goes with it, so a reply that comes after the
    // context's end does not run a handler on a dead object.
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [handle = std::move(handle)](QDBusPendingCallWatcher* finished) {
                         // The watcher is still emitting this signal, so it may not be deleted on
                         // the spot.
                         finished->deleteLater();
                         handle(Reply(*finished));
                     });
}

}  // namespace

LogindSessionBackend::LogindSessionBackend(QDBusConnection bus, EventHandler onEvent, LockHandler onLock)
    : bus_(std::move(bus)),
      onEvent_(std::move(onEvent)),
      onLock_(std::move(onLock)),
      watcher_(
          new QDBusServiceWatcher(QString::fromLatin1(service), bus_, QDBusServiceWatcher::WatchForOwnerChange, this)) {
    // A manager that comes (back) is asked again.
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { askForSession(); });
    // Asked only after the watch is in place, so that a manager appearing in the meantime is still
    // noticed.
    askForSession();
}

// Never starts the manager. Without a manager, or a session it knows of, the session stays as it is
// (active at first).
void LogindSessionBackend::askForSession() {
    QDBusMessage getSession = QDBusMessage::createMethodCall(QString::fromLatin1(service), managerPath,
                                                             managerInterface, QStringLiteral("GetSession"));
    getSession << QStringLiteral("auto");
    getSession.setAutoStartService(false);
    whenAnswered<QDBusPendingReply<QDBusObjectPath>>(this, dbusAsyncCall(bus_, getSession),
                                                     [this](const QDBusPendingReply<QDBusObjectPath>& reply) {
                                                         if (!reply.isError()) {
                                                             sessionFound(reply.value().path());
                                                         }
                                                     });
}

void LogindSessionBackend::sessionFound(const QString& path) {
    // A manager that comes back may name the same session. The subscriptions then still stand, and
    // only the values may be out of date.
    if (path == sessionPath_) {
        readProperties();
        return;
    }
    // Must run before the new path is stored, because it unsubscribes by the path in sessionPath_.
    disconnectSession();
    sessionPath_ = path;
    // Changes are heard before the first read, so that none falls between the two; connected with the
    // well-known name, so that Qt lets through only the signals of its current owner.
    bus_.connect(QString::fromLatin1(service), sessionPath_, dbusPropertiesInterface,
                 QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    if (onLock_) {
        bus_.connect(QString::fromLatin1(service), sessionPath_, sessionInterface, QStringLiteral("Lock"), this,
                     SLOT(lockSignalled()));
        bus_.connect(QString::fromLatin1(service), sessionPath_, sessionInterface, QStringLiteral("Unlock"), this,
                     SLOT(unlockSignalled()));
    }
    readProperties();
}

void LogindSessionBackend::disconnectSession() {
    // The path is empty until a first session is found, so there is nothing to unsubscribe yet.
    if (sessionPath_.isEmpty()) {
        return;
    }
    // The arguments here and below must match those in sessionFound exactly, or Qt finds no such
    // connection and the old session's signals keep arriving.
    bus_.disconnect(QString::fromLatin1(service), sessionPath_, dbusPropertiesInterface,
                    QStringLiteral("PropertiesChanged"), this,
                    SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    if (onLock_) {
        bus_.disconnect(QString::fromLatin1(service), sessionPath_, sessionInterface, QStringLiteral("Lock"), this,
                        SLOT(lockSignalled()));
        bus_.disconnect(QString::fromLatin1(service), sessionPath_, sessionInterface, QStringLiteral("Unlock"), this,
                        SLOT(unlockSignalled()));
    }
}

void LogindSessionBackend::readProperties() {
    QDBusMessage getAll = QDBusMessage::createMethodCall(QString::fromLatin1(service), sessionPath_,
                                                         dbusPropertiesInterface, QStringLiteral("GetAll"));
    // GetAll answers for one interface, so the reply holds the session's properties alone.
    getAll << sessionInterface;
    whenAnswered<QDBusPendingReply<QVariantMap>>(this, dbusAsyncCall(bus_, getAll),
                                                 [this](const QDBusPendingReply<QVariantMap>& reply) {
                                                     if (!reply.isError()) {
                                                         apply(reply.value());
                                                     }
                                                 });
}

void LogindSessionBackend::propertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                             const QStringList& invalidated) {
    // The signal is the same for any interface on this path, and another interface's properties
    // could share a name with the session's.
    if (interfaceName != sessionInterface) {
        return;
    }
    apply(changed);
    // An invalidated property is announced by name without its value, so the value has to be
    // fetched; that reply goes through apply as well.
    if (invalidated.contains(QStringLiteral("Active")) || invalidated.contains(QStringLiteral("LockedHint"))) {
        readProperties();
    }
}

void LogindSessionBackend::lockSignalled() {
    // Needs no check of onLock_, since the signal is connected only when it is set. locked_ is
    // left alone and follows LockedHint only, so the handler may hear the same state from both the
    // signal and the hint and must bear the repeat.
    onLock_(true);
}

void LogindSessionBackend::unlockSignalled() {
    onLock_(false);
}

// Values of another type than the manager's boolean are ignored.
void LogindSessionBackend::apply(const QVariantMap& properties) {
    // Both earlier readings are taken before any field changes, and both fields are updated before
    // comparing. A map that turns Active to false and LockedHint to true together thus raises one
    // sessionDidResignActive, not two.
    const bool wasActive = sessionIsActive();
    const std::optional<bool> wasLocked = lockedReading();
    const auto read = [&](const QString& name, bool& field, bool& known) {
        // A name absent from the map gives an invalid value, which fails the type test; a partial
        // map from a change signal therefore leaves the other field as it was.
        const QVariant value = properties.value(name);
        if (value.typeId() == QMetaType::Bool) {
            field = value.toBool();
            known = true;
        }
    };
    read(QStringLiteral("Active"), active_, activeRead_);
    read(QStringLiteral("LockedHint"), locked_, lockedRead_);
    // Compares the combined state: locking a session that is already inactive raises no event
    // here.
    if (sessionIsActive() != wasActive) {
        onEvent_(sessionIsActive() ? WorkspaceEvent::sessionDidBecomeActive : WorkspaceEvent::sessionDidResignActive);
    }
    // A hint first read as unlocked is no unlocking.
    if (onLock_ && lockedReading() != wasLocked && (wasLocked.has_value() || locked_)) {
        // With no earlier reading, a hint of true is passed on, so a session found locked at the
        // start is reported.
        onLock_(locked_);
    }
}

}  // namespace nimbrel
