/*
 * Holds a bus's connection from its hand-over on. Those who ask earlier are kept in `waiting_`
 * until `settle` calls them; later ones are served at once. `DesktopBuses` pairs two such objects,
 * each settled on its own.
 */
#include "platform/dbus/DesktopBus.h"

#include <utility>

#include <QString>

namespace nimbrel {

namespace {

// A connection of no name is made without Qt's D-Bus: it is never connected.
const QDBusConnection& unconnected() {
    static const QDBusConnection none{QString()};
    return none;
}

}  // namespace

std::shared_ptr<DesktopBus> DesktopBus::settledOn(QDBusConnection connection) {
    auto bus = std::make_shared<DesktopBus>();
    bus->settle(std::move(connection));
    return bus;
}

std::shared_ptr<DesktopBus> DesktopBus::absent() {
    return settledOn(unconnected());
}

DesktopBus::State DesktopBus::state() const {
    affinity_.check();
    if (!connection_) return State::waiting;
    // Asked anew each time, so a bus that was connected reads as absent after its connection ends.
    return connection_->isConnected() ? State::connected : State::absent;
}

QDBusConnection DesktopBus::connection() const {
    affinity_.check();
    return connection_ ? *connection_ : unconnected();
}

Subscription DesktopBus::whenSettled(std::function<void(QDBusConnection)> settled) {
    affinity_.check();
    if (connection_) {
        // Runs before the caller holds the subscription, which is empty here as nothing is left to
        // wait for.
        settled(*connection_);
        return {};
    }
    return waiting_.add(std::move(settled));
}

void DesktopBus::settle(QDBusConnection connection) {
    affinity_.check();
    if (connection_) return;
    // Stored before the waiters are told, so one that calls `connection` or `whenSettled` finds
    // the bus settled.
    connection_ = std::move(connection);
    // The bus settles once, so each waiter runs once.
    waiting_.notify(*connection_);
}

DesktopBuses DesktopBuses::waiting() {
    return {std::make_shared<DesktopBus>(), std::make_shared<DesktopBus>()};
}

DesktopBuses DesktopBuses::absent() {
    return {DesktopBus::absent(), DesktopBus::absent()};
}

}  // namespace nimbrel
