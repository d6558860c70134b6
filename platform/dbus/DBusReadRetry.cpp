/*
 * Numbers a client's reads, times them and decides whose answer counts. `send` gives each read the
 * next `sent_` and arms `timer_`, which is both the limit after which an answer is late and the
 * back-off after a failure. When it fires, `retry` lengthens `delay_` and has the client read
 * again. Answers and failures are held against `taken_`, `forgotten_` and `sent_`, so reads may
 * overlap without an older answer replacing a newer one.
 */
#include "platform/dbus/DBusReadRetry.h"

#include <algorithm>
#include <utility>

#include <QDBusPendingCallWatcher>

#include "platform/dbus/DBusAsyncCall.h"
#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/dbus/DesktopBus.h"

namespace nimbrel {

namespace {

// Answers that will not change by asking again: the name has no owner (or none could be started), the bus
// is gone, or the service refused the request as such.
const QStringList finalBusErrors{
    QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
    QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
    QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
    QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
    QStringLiteral("org.freedesktop.DBus.Error.AuthFailed"),
    QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
    QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
    QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
    QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
    QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
    QStringLiteral("org.freedesktop.DBus.Error.InvalidSignature"),
    QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
};
// Compared as a prefix, so a whole family of errors, such as a name ending in `Spawn.ExecFailed`,
// ends the retries.
const QString spawnErrorPrefix = QStringLiteral("org.freedesktop.DBus.Error.Spawn.");

}  // namespace

DBusReadRetry::DBusReadRetry(std::function<void()> read, Failed failed, Schedule schedule, QStringList finalErrors)
    : read_(std::move(read)),
      failed_(std::move(failed)),
      schedule_(schedule),
      finalErrors_(std::move(finalErrors)),
      delay_(schedule.first) {
    timer_.setSingleShot(true);
    timer_.callOnTimeout([this] { retry(); });
}

DBusReadRetry::DBusReadRetry(DBusNameOwnerWatch& service, std::function<void()> read, Failed failed, Schedule schedule,
                             QStringList finalErrors, OnNewOwner onNewOwner)
    : DBusReadRetry(std::move(read), std::move(failed), schedule, std::move(finalErrors)) {
    bus_ = service.bus();
    ownerChanges_ = service.addOwnerObserver([this, onNewOwner](bool owned) {
        if (owned && onNewOwner == OnNewOwner::readAfresh) {
            readAfresh();
        } else {
            forget();
        }
    });
}

bool DBusReadRetry::isFinal(const QDBusError& error) const {
    return finalBusErrors.contains(error.name()) || finalErrors_.contains(error.name()) ||
           error.name().startsWith(spawnErrorPrefix);
}

void DBusReadRetry::send(const QDBusConnection& bus, const QDBusMessage& call, Answered answered) {
    const std::uint64_t read = ++sent_;
    awaiting_ = true;
    // With the default schedule, successive unanswered reads count as late after 1, 2, 4, 8, 16
    // and then 30 seconds, while each call may itself run for 30, so several can be under way at
    // once.
    timer_.start(delay_);
    auto* const watcher =
        new QDBusPendingCallWatcher(dbusAsyncCall(bus, call, static_cast<int>(schedule_.longest.count())), &calls_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &calls_,
                     [this, read, answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         const QDBusMessage reply = finished->reply();
                         if (reply.type() == QDBusMessage::ReplyMessage) {
                             answer(read, reply, answered);
                         } else {
                             fail(read, QDBusError(reply));
                         }
                     });
}

// With reads 2 and 3 under way, the answer to 2 is taken and `awaiting_` stays set for 3; had 3
// been taken first, 2 would be dropped.
void DBusReadRetry::answer(std::uint64_t read, const QDBusMessage& reply, const Answered& answered) {
    if (read <= forgotten_ || read <= taken_) {
        return;
    }
    taken_ = read;
    if (read == sent_) {
        awaiting_ = false;
    }
    // Done before the client hears the answer: a read sent from within `answered` arms the timer,
    // which a later reset would stop.
    restartBackoff();
    answered(reply);
}

// Only the newest read's failure counts: an older one's has been told already, when it was late.
void DBusReadRetry::fail(std::uint64_t read, const QDBusError& error) {
    if (read <= forgotten_ || read != sent_) {
        return;
    }
    awaiting_ = false;
    readFailed(error);
    if (failed_) failed_(error);
}

void DBusReadRetry::readSucceeded() {
    restartBackoff();
}

// A read that fails before its limit leaves the timer from `send` running: a failure 10 ms into a
// 1 s delay is retried after the remaining 990 ms, not at once.
void DBusReadRetry::readFailed(const QDBusError& error) {
    if (isFinal(error)) {
        restartBackoff();
    } else if (!timer_.isActive()) {
        timer_.start(delay_);
    }
}

void DBusReadRetry::retry() {
    const std::uint64_t before = sent_;
    // Still set, `awaiting_` means the newest read is late; cleared, its failure was told already
    // and only the retry is due. A late read keeps its number, so its answer can still be taken.
    if (std::exchange(awaiting_, false) && failed_) {
        failed_(QDBusError(QDBusError::Timeout, QStringLiteral("no answer yet")));
        // The client read again itself when it heard of it.
        if (sent_ != before || timer_.isActive()) return;
    }
    // Doubled before the read, since `send` arms the timer with `delay_`.
    delay_ = std::min(delay_ * 2, schedule_.longest);
    read();
}

void DBusReadRetry::readNow() {
    restartBackoff();
    read();
}

// The order matters: with `sent_` at 4, forgetting drops reads up to 4, and the new one, numbered
// 5, passes.
void DBusReadRetry::readAfresh() {
    forget();
    read();
}

void DBusReadRetry::read() {
    if (bus_ && !bus_->isSettled()) return;
    read_();
}

void DBusReadRetry::forget() {
    forgotten_ = sent_;
    awaiting_ = false;
    restartBackoff();
}

void DBusReadRetry::restartBackoff() {
    timer_.stop();
    delay_ = schedule_.first;
}

}  // namespace nimbrel
