#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

namespace nimbrel::testing_support {

// How a test-side service answers its next calls, as a service slow or failing at the start of a session
// does: the next ones may fail with an error, or be held until the test lets them go (answers that come
// late), in the order the test asked for. Every answer of the service goes through `send`. Safe on any
// thread.
class FirstAnswers {
public:
    static inline const QString failed = QStringLiteral("org.freedesktop.DBus.Error.Failed");

    // The next `count` calls are answered with the error `errorName`.
    void fail(int count, const QString& errorName = failed) { plan(count, Kind::fail, errorName); }
    // The next `count` calls are answered only when `release` is called.
    void hold(int count) { plan(count, Kind::hold, {}); }

    // Sends `reply` to `call` on `connection`, or the planned error, or holds it back.
    void send(const QDBusConnection& connection, const QDBusMessage& call, const QDBusMessage& reply) {
        std::unique_lock lock(mutex_);
        ++calls_;
        if (planned_.empty()) {
            lock.unlock();
            connection.send(reply);
            return;
        }
        const Planned next = planned_.front();
        planned_.erase(planned_.begin());
        if (next.kind == Kind::hold) {
            held_.push_back({connection, reply});
            return;
        }
        lock.unlock();
        connection.send(call.createErrorReply(next.errorName, QStringLiteral("not ready")));
    }

    // Sends the answers held back, in their order.
    void release() {
        std::vector<Held> held;
        {
            const std::lock_guard lock(mutex_);
            held = std::exchange(held_, {});
        }
        for (Held& answer : held) {
            answer.connection.send(answer.reply);
        }
    }

    int calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    int heldCount() const {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(held_.size());
    }

private:
    enum class Kind { fail, hold };
    struct Planned {
        Kind kind;
        QString errorName;
    };
    struct Held {
        QDBusConnection connection;
        QDBusMessage reply;
    };

    void plan(int count, Kind kind, const QString& errorName) {
        const std::lock_guard lock(mutex_);
        for (int i = 0; i < count; ++i) {
            planned_.push_back({kind, errorName});
        }
    }

    mutable std::mutex mutex_;
    std::vector<Planned> planned_;
    std::vector<Held> held_;
    int calls_ = 0;
};

}  // namespace nimbrel::testing_support
