/*
 * Returns an already failed call when the bus is down, and otherwise hands the message and timeout
 * to Qt unchanged.
 */
#include "platform/dbus/DBusAsyncCall.h"

#include <QDBusError>

namespace nimbrel {

QDBusPendingCall dbusAsyncCall(const QDBusConnection& bus, const QDBusMessage& message, int timeoutMilliseconds) {
    if (!bus.isConnected()) {
        return QDBusPendingCall::fromError(
            QDBusError(QDBusError::Disconnected, QStringLiteral("the bus is not connected")));
    }
    return bus.asyncCall(message, timeoutMilliseconds);
}

}  // namespace nimbrel
