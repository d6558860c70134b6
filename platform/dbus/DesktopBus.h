#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDBusConnection>

#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/ThreadAffinity.h"

namespace nimbrel {

// One of the desktop's buses, the session bus or the system bus, as the program's clients reach it. Qt holds
// whoever asks it for a bus while it connects to the bus's daemon, and while it does every other ask of any
// bus waits too; so the program's connection is made off the main thread (DesktopBusConnector), only once the
// bus has answered, and handed over here. Until then the bus is `waiting`: a client made meanwhile reads as
// its service not answered yet, and takes the bus up when it is settled (`whenSettled`). A settled bus stays
// settled: `connected`, or `absent` where no bus answers (its connection fails every call at once, as on a
// machine without a system bus). Main thread only.
class DesktopBus final {
public:
    enum class State { waiting, connected, absent };

    // A bus whose connection is still being made.
    DesktopBus() = default;
    // A bus settled on `connection` at once (a test's private bus).
    static std::shared_ptr<DesktopBus> settledOn(QDBusConnection connection);
    // A bus settled as not there, without asking Qt for anything.
    static std::shared_ptr<DesktopBus> absent();

    State state() const;
    bool isSettled() const { return connection_.has_value(); }
    // The bus's connection once settled; until then one that is not connected, on which every call fails at
    // once and asks Qt for nothing.
    QDBusConnection connection() const;

    // Runs `settled` with the bus's connection once the bus is settled: at once when it is already, otherwise
    // when it settles, unless the subscription is gone by then.
    [[nodiscard]] Subscription whenSettled(std::function<void(QDBusConnection)> settled);

    // Settles the bus on the connection Qt made (the connector's hand-over), once; a later call is ignored.
    void settle(QDBusConnection connection);

private:
    std::optional<QDBusConnection> connection_;
    ObserverList<void(QDBusConnection)> waiting_;
    ThreadAffinity affinity_{"DesktopBus"};
};

// The two buses a desktop run follows.
struct DesktopBuses {
    std::shared_ptr<DesktopBus> session;
    std::shared_ptr<DesktopBus> system;

    // Both waiting for their connections.
    static DesktopBuses waiting();
    // Both settled as not there: a run with no buses at all.
    static DesktopBuses absent();
};

}  // namespace nimbrel
