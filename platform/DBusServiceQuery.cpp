/*
 * Answers questions about a service's name with calls that wait for the bus, and turns a missing
 * connection or a failed reply into false.
 */
#include "platform/DBusServiceQuery.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QStringList>

namespace nimbrel {

bool isDBusServiceRegistered(const QDBusConnection& bus, const char* service) {
    const QDBusConnectionInterface* const names = bus.isConnected() ? bus.interface() : nullptr;
    if (names == nullptr) {
        return false;
    }
    const QDBusReply<bool> registered = names->isServiceRegistered(QString::fromLatin1(service));
    return registered.isValid() && registered.value();
}

bool isDBusServiceOffered(const QDBusConnection& bus, const char* service) {
    if (isDBusServiceRegistered(bus, service)) {
        return true;
    }
    const QDBusConnectionInterface* const names = bus.interface();
    // Checked again because the false from `isDBusServiceRegistered` may itself have come from a
    // bus without an interface.
    if (names == nullptr) {
        return false;
    }
    // Needed only for a name without an owner; a running service has already returned true above.
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(QString::fromLatin1(service));
}

}  // namespace nimbrel
