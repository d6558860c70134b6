#include "platform/DBusNameOwnerWatch.h"

#include "platform/DBusAsyncCall.h"

#include <utility>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>

namespace nimbrel {

namespace {

// The bus itself answers these; a bus that does not is as good as none.
constexpr int busCallTimeoutMilliseconds = 5000;

QDBusMessage busCall(const char* method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), QLatin1String(method));
}

}  // namespace

void askDBusNameOwner(const QDBusConnection& bus, const QString& name, const QObject* context,
                      std::function<void(bool owned)> answered) {
    QDBusMessage call = busCall("NameHasOwner");
    call << name;
    auto* const answer = new QDBusPendingCallWatcher(dbusAsyncCall(bus, call, busCallTimeoutMilliseconds));
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, context,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<bool> reply = *finished;
                         answered(!reply.isError() && reply.value());
                     });
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer, &QObject::deleteLater);
}

DBusNameOwnerWatch::DBusNameOwnerWatch(QDBusConnection bus, const QString& name)
    : bus_(std::move(bus)),
      name_(name),
      watcher_(new QDBusServiceWatcher(name, bus_, QDBusServiceWatcher::WatchForOwnerChange, this)) {
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                ++ownerChanges_;
                owned_ = !newOwner.isEmpty();
            });
    askOwner();
    askActivatable();
}

void DBusNameOwnerWatch::askOwner() {
    askDBusNameOwner(bus_, name_, this, [this, asked = ownerChanges_](bool owned) {
        if (asked == ownerChanges_) owned_ = owned;
    });
}

void DBusNameOwnerWatch::askActivatable() {
    auto* const answer = new QDBusPendingCallWatcher(
        dbusAsyncCall(bus_, busCall("ListActivatableNames"), busCallTimeoutMilliseconds), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
        answered->deleteLater();
        const QDBusPendingReply<QStringList> reply = *answered;
        activatable_ = !reply.isError() && reply.value().contains(name_);
    });
}

}  // namespace nimbrel
