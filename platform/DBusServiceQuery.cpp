#include "platform/DBusServiceQuery.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace nimbrel {

bool isDBusServiceRegistered(const QDBusConnection& bus, const char* service) {
    const QDBusConnectionInterface* const names = bus.isConnected() ? bus.interface() : nullptr;
    if (names == nullptr) {
        return false;
    }
    const QDBusReply<bool> registered = names->isServiceRegistered(QString::fromLatin1(service));
    return registered.isValid() && registered.value();
}

}  // namespace nimbrel
