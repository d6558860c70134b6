#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

namespace nimbrel {

// Sends `message` on `bus` without waiting, as QDBusConnection::asyncCall does, except on a bus that is
// not connected (a machine without a system bus): there the call ends at once with an error, told to its
// watchers at the next turn of the event loop, where Qt's own call would never end.
QDBusPendingCall dbusAsyncCall(const QDBusConnection& bus, const QDBusMessage& message, int timeoutMilliseconds = -1);

}  // namespace nimbrel
