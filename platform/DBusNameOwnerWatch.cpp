/*
 * Asks the bus daemon whether a name is owned and whether it can be started, without blocking.
 * `DBusNameOwnerWatch` keeps the two answers in separate flags, each filled by its own
 * `DBusReadRetry`, which is built with the method that sends its question. Owner changes then
 * update the ownership flag directly, while `askDBusNameOwner` is a single question with no state
 * kept.
 */
#include "platform/DBusNameOwnerWatch.h"

#include "platform/DBusAsyncCall.h"

#include <chrono>
#include <utility>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>

namespace nimbrel {

namespace {

// The bus itself answers these at once; one that has not within this is late.
constexpr DBusReadRetry::Schedule busQuestionSchedule{.first = std::chrono::seconds(5)};
// A single question to the bus that is not followed up.
constexpr int busCallTimeoutMilliseconds = 5000;

QDBusMessage busCall(const char* method) {
    // The daemon's service and interface share one name, so it appears on both sides of the object
    // path.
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
    // Tied to the watcher itself and not to `context`, so the watcher is freed even when `context`
    // is gone and `answered` is never called.
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer, &QObject::deleteLater);
}

DBusNameOwnerWatch::DBusNameOwnerWatch(QDBusConnection bus, const QString& name)
    : bus_(std::move(bus)),
      name_(name),
      watcher_(new QDBusServiceWatcher(name, bus_, QDBusServiceWatcher::WatchForOwnerChange, this)),
      ownerQuestion_([this] { askOwner(); }, {}, busQuestionSchedule),
      activatableQuestion_([this] { askActivatable(); }, {}, busQuestionSchedule) {
    // An owner change answers the question: an answer asked before it is out of date.
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                ownerQuestion_.forget();
                // Empty when the name was given up; when it passes from one owner to another the
                // new owner is set and this stays true.
                owned_ = !newOwner.isEmpty();
            });
    // Asked only after the owner changes are connected, so that a change following the answer is
    // heard.
    ownerQuestion_.readNow();
    activatableQuestion_.readNow();
}

void DBusNameOwnerWatch::askOwner() {
    QDBusMessage call = busCall("NameHasOwner");
    call << name_;
    ownerQuestion_.send(bus_, call, [this](const QDBusMessage& reply) {
        // The signature is checked before the argument is read: "b" assures that there is exactly
        // one, a boolean, whereas `constFirst` on an empty list is not allowed. Any other reply
        // counts as no owner.
        owned_ = reply.signature() == QLatin1String("b") && reply.arguments().constFirst().toBool();
    });
}

void DBusNameOwnerWatch::askActivatable() {
    activatableQuestion_.send(bus_, busCall("ListActivatableNames"), [this](const QDBusMessage& reply) {
        // The reply lists every name the bus can start as an array of strings ("as"), so the name
        // is searched for in it. Owner changes leave this flag alone, as a service that stops can
        // still be startable.
        activatable_ = reply.signature() == QLatin1String("as") &&
                       reply.arguments().constFirst().toStringList().contains(name_);
    });
}

}  // namespace nimbrel
