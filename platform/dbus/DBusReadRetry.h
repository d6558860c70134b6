#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

class DBusNameOwnerWatch;
class DesktopBus;

// How a client reads a followed D-Bus service, tried again while the service's name has an owner: a read
// that fails, or that is late (no answer within the current delay), is sent again after a back-off, the
// first delay doubling up to the longest; the answer of any read that does arrive is taken, a late one
// included, unless the answer to a later read was taken already. Errors that say the name has no owner
// (the owner's coming is heard through the name's watch, below), that the service refused the request
// itself (AccessDenied, UnknownMethod, UnknownProperty, ...), or that the client names as final, end the
// retries. While the reads succeed, and while the name has no owner, no timer runs.
//
// Made on the watch of the service's name, it follows the name's owner itself: a new owner has it read
// afresh (`readAfresh`), or, where the client reads only once something else was read, forget the reads
// under way; the owner leaving has it forget them (`forget`). Until the watch's bus is settled
// (DesktopBus) it reads nothing: the client reads once the bus is settled. The watch outlives it.
//
// `read` (given when this is made) sends a read: it builds the call and hands it to `send`. A client that
// reads by other means (a blocking read on a worker) tells each read's outcome instead
// (`readSucceeded`, `readFailed`), and its `read` asks for the next one. Main thread only: the timer and
// the answers under way belong to this object, so nothing of it runs once it is gone.
class DBusReadRetry final {
public:
    struct Schedule {
        // The first retry's delay, and how long a read may take before it counts as late.
        std::chrono::milliseconds first{1000};
        std::chrono::milliseconds longest{30000};
    };
    // A read's answer, taken.
    using Answered = std::function<void(const QDBusMessage& reply)>;
    // The newest read failed with `error`, or is late (a Timeout error): the client shows what it shows
    // without an answer. A late read's answer may still come, and is then taken. May be empty.
    using Failed = std::function<void(const QDBusError& error)>;

    // What a new owner of the followed name does to the reads.
    enum class OnNewOwner { readAfresh, forget };

    // Following no name's owner: the name watch's own questions to the bus.
    DBusReadRetry(std::function<void()> read, Failed failed, Schedule schedule, QStringList finalErrors = {});
    DBusReadRetry(DBusNameOwnerWatch& service, std::function<void()> read, Failed failed, Schedule schedule,
                  QStringList finalErrors = {}, OnNewOwner onNewOwner = OnNewOwner::readAfresh);
    DBusReadRetry(const DBusReadRetry&) = delete;
    DBusReadRetry& operator=(const DBusReadRetry&) = delete;

    // Sends one read without waiting; `answered` runs with its answer if that is taken. The call may wait
    // for its answer as long as the longest delay.
    void send(const QDBusConnection& bus, const QDBusMessage& call, Answered answered);
    // The outcome of a read the client made by other means.
    void readSucceeded();
    void readFailed(const QDBusError& error);

    // An explicit refresh: reads at once, the back-off started afresh.
    void readNow();
    // The name gained (or changed) its owner, or what is read changed: no answer of a read sent before is
    // taken, and a read starts now.
    void readAfresh();
    // The name lost its owner, or a change told made the reads under way out of date: no answer of a read
    // sent before is taken, and nothing is read until asked.
    void forget();

    // Whether a retry is scheduled.
    bool isRetrying() const { return timer_.isActive(); }

private:
    // Has the client read, unless its bus is still waiting.
    void read();
    // Whether `error` ends the retries.
    bool isFinal(const QDBusError& error) const;
    void answer(std::uint64_t read, const QDBusMessage& reply, const Answered& answered);
    void fail(std::uint64_t read, const QDBusError& error);
    void retry();
    void restartBackoff();

    std::function<void()> read_;
    // The bus of the followed name's watch; none for the watch's own questions.
    std::shared_ptr<DesktopBus> bus_;
    Failed failed_;
    Schedule schedule_;
    QStringList finalErrors_;
    std::chrono::milliseconds delay_;
    // The reads sent (counted), the newest whose answer was taken, and the newest sent before the name's
    // owner last changed: answers of reads up to the latter two are dropped.
    std::uint64_t sent_ = 0;
    std::uint64_t taken_ = 0;
    std::uint64_t forgotten_ = 0;
    // The newest read sent has not answered yet.
    bool awaiting_ = false;
    QTimer timer_;
    // The parent of the calls under way: they end with this object.
    QObject calls_;
    // The followed name's owner changes.
    Subscription ownerChanges_;
};

}  // namespace nimbrel
