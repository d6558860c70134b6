#pragma once

#include <QDBusArgument>
#include <QDBusMessage>
#include <QVariantMap>

namespace nimbrel {

// The standard interface through which a D-Bus object's properties are read, set and watched.
inline constexpr char dbusPropertiesInterface[] = "org.freedesktop.DBus.Properties";
// Its signal of changed properties.
inline constexpr char dbusPropertiesChangedSignal[] = "PropertiesChanged";

// The properties a GetAll answered; empty when the answer is of another type.
inline QVariantMap dbusPropertiesOf(const QDBusMessage& reply) {
    if (reply.signature() != QLatin1String("a{sv}")) {
        return {};
    }
    return qdbus_cast<QVariantMap>(reply.arguments().constFirst());
}

}  // namespace nimbrel
