/*
 * Talks to the desktop's notification server with asynchronous D-Bus calls and passes its signals
 * on to observers. Each request goes through `send`, which runs it at once on a settled bus or
 * queues it until the constructor's handler drains the queue. Replies come back through a watcher
 * that calls the request's handler once, with an error turned into an absent value. Signals take a
 * separate path, from the slots straight to the observer list, and are connected before any queued
 * call is sent.
 */
#include "platform/notifications/DBusNotificationClient.h"

#include "platform/dbus/DBusAsyncCall.h"

#include <utility>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace nimbrel {

namespace {

const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");
// The longest action key or capability name kept from the server.
constexpr qsizetype longestServerText = 256;
// A reply of 100 capabilities keeps the first 64, each cut to 256 UTF-16 units, so the server
// cannot make the program hold an unbounded list.
constexpr qsizetype mostCapabilities = 64;

QDBusMessage notificationsCall(const char* method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(DBusNotificationClient::service), notificationsPath,
                                          notificationsInterface, QString::fromLatin1(method));
}

// Runs `handle` with the reply when the call ends (answered, failed or timed out), on `context`'s thread.
template <typename Reply, typename Handler>
void whenNotificationCallEnds(QObject* context, const QDBusPendingCall& call, Handler handle) {
    // The watcher is a child of `context`, so destroying the client drops the calls still under
    // way and their handlers never run.
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [handle = std::move(handle)](QDBusPendingCallWatcher* finished) mutable {
                         // Deleted later, not here, because the watcher is still emitting this
                         // signal and `handle` reads its reply next.
                         finished->deleteLater();
                         handle(Reply(*finished));
                     });
}

}  // namespace

DBusNotificationClient::DBusNotificationClient(std::shared_ptr<DesktopBus> bus) : bus_(std::move(bus)) {
    settled_ = bus_->whenSettled([this](QDBusConnection connection) {
        // Connected with the well-known name, so that Qt lets through only the signals of its current owner.
        const QString name = QString::fromLatin1(service);
        // Qt matches the slot by its parameter types: (uint, QString) takes the signal's id and
        // action key, and a different signature would not be connected.
        connection.connect(name, notificationsPath, notificationsInterface, QStringLiteral("ActionInvoked"), this,
                           SLOT(actionInvoked(uint, QString)));
        connection.connect(name, notificationsPath, notificationsInterface, QStringLiteral("NotificationClosed"), this,
                           SLOT(notificationClosed(uint, uint)));
        // The queue is emptied before the loop, so a call that reaches `waitingCalls_` meanwhile
        // cannot invalidate the iteration.
        for (const auto& call : std::exchange(waitingCalls_, {})) {
            call(connection);
        }
    });
}

DBusNotificationClient::~DBusNotificationClient() {
    const QString name = QString::fromLatin1(service);
    QDBusConnection bus = bus_->connection();
    // The arguments repeat those of the constructor's connect, as Qt removes only a connection
    // that matches them.
    bus.disconnect(name, notificationsPath, notificationsInterface, QStringLiteral("ActionInvoked"), this,
                   SLOT(actionInvoked(uint, QString)));
    bus.disconnect(name, notificationsPath, notificationsInterface, QStringLiteral("NotificationClosed"), this,
                   SLOT(notificationClosed(uint, uint)));
}

void DBusNotificationClient::send(std::function<void(const QDBusConnection& bus)> call) {
    if (bus_->isSettled()) {
        call(bus_->connection());
    } else {
        waitingCalls_.push_back(std::move(call));
    }
}

void DBusNotificationClient::queryCapabilities(std::function<void(std::optional<Capabilities>)> answered) {
    // This call may run only once, as it moves `answered` out; a second run would hold an empty
    // function.
    send([this, answered = std::move(answered)](const QDBusConnection& bus) mutable {
        whenNotificationCallEnds<QDBusPendingReply<QStringList>>(
            this, dbusAsyncCall(bus, notificationsCall("GetCapabilities"), callTimeoutMs),
            [answered = std::move(answered)](const QDBusPendingReply<QStringList>& reply) {
                // Also true when the reply's type is not a string list. A server that reports no
                // capabilities gives an empty list instead, which is not the same as no answer.
                if (reply.isError()) {
                    answered(std::nullopt);
                    return;
                }
                Capabilities capabilities;
                for (const QString& capability : reply.value().mid(0, mostCapabilities)) {
                    capabilities.push_back(capability.left(longestServerText).toStdString());
                }
                answered(std::move(capabilities));
            });
    });
}

void DBusNotificationClient::post(const DesktopNotification& notification,
                                  std::function<void(std::optional<std::uint32_t> id)> answered) {
    const QString summary = QString::fromStdString(notification.summary);
    QStringList actions;
    // Actions are a flat list of pairs, key then label, so a clickable notification sends two
    // strings and any other sends an empty list.
    if (notification.clickable) {
        actions << QStringLiteral("default") << summary;
    }
    QVariantMap hints;
    // The hint is sent only to silence the server; without it, the sound is left to the server's
    // own settings.
    if (!notification.playsSound) {
        hints.insert(QStringLiteral("suppress-sound"), true);
    }
    QDBusMessage notify = notificationsCall("Notify");
    // Application name, no id to replace, no icon, the summary, no body, the actions, the hints, and
    // the server's own expiry.
    notify << QStringLiteral("Nimbrel") << uint{0} << QString() << summary << QString() << actions << hints << -1;
    // The message is captured by value, since the call may wait in the queue long after `post` has
    // returned.
    send([this, notify, answered = std::move(answered)](const QDBusConnection& bus) mutable {
        whenNotificationCallEnds<QDBusPendingReply<uint>>(
            this, dbusAsyncCall(bus, notify, callTimeoutMs),
            [answered = std::move(answered)](const QDBusPendingReply<uint>& reply) {
                if (reply.isError()) {
                    answered(std::nullopt);
                    return;
                }
                answered(reply.value());
            });
    });
}

void DBusNotificationClient::close(std::uint32_t id) {
    QDBusMessage closing = notificationsCall("CloseNotification");
    // The argument must be an unsigned 32-bit integer on the bus, the type in which `post`
    // received the id.
    closing << uint{id};
    // Nobody waits for the answer: a notification already gone is no failure.
    send([this, closing](const QDBusConnection& bus) {
        whenNotificationCallEnds<QDBusPendingReply<>>(this, dbusAsyncCall(bus, closing, callTimeoutMs),
                                                      [](const QDBusPendingReply<>&) {});
    });
}

Subscription DBusNotificationClient::observe(std::function<void(const DesktopNotificationEvent&)> observer) {
    return observers_.add(std::move(observer));
}

void DBusNotificationClient::actionInvoked(uint id, const QString& actionKey) {
    // The id is passed on without checking that this client posted it, so observers have to
    // compare it with the ids they were given.
    observers_.notify(
        {DesktopNotificationEvent::Kind::actionInvoked, id, actionKey.left(longestServerText).toStdString()});
}

void DBusNotificationClient::notificationClosed(uint id, uint) {
    // The server's reason is dropped, so observers cannot tell an expiry from a dismissal; the
    // action key stays empty.
    observers_.notify({DesktopNotificationEvent::Kind::closed, id, {}});
}

}  // namespace nimbrel
