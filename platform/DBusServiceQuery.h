#pragma once

#include <QDBusConnection>

namespace nimbrel {

// Whether `service` has an owner on `bus` now; false on a bus that is not connected or does not answer.
// The clients over D-Bus ask it to decide whether the desktop offers them.
bool isDBusServiceRegistered(const QDBusConnection& bus, const char* service);
// Whether `service` has an owner on `bus` now or the bus can start it.
bool isDBusServiceOffered(const QDBusConnection& bus, const char* service);

}  // namespace nimbrel
