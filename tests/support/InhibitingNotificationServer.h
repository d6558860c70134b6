#pragma once

#include <optional>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/dbus/DBusProperties.h"
#include "tests/support/FirstAnswers.h"

namespace nimbrel::testing_support {

// A notification server's do-not-disturb on a test's bus: it answers Get of "Inhibited" with `inhibited`,
// or an error when it has none, as `answers` says, and announces changes of it as a server does. Register it on a
// connection served on a thread of its own, then take the name with `serve`.
class InhibitingNotificationServer final : public QDBusVirtualObject {
public:
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");

    std::optional<bool> inhibited;
    FirstAnswers answers;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != dbusPropertiesInterface || message.member() != QStringLiteral("Get")) {
            return false;
        }
        answers.send(connection, message,
                     inhibited ? message.createReply(QVariant::fromValue(QDBusVariant(*inhibited)))
                               : message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                                          QStringLiteral("no such property")));
        return true;
    }

    // Serves the server's object and name on `connection`; false when the bus refuses either.
    bool serve(QDBusConnection connection) {
        return connection.registerVirtualObject(path, this) && connection.registerService(service);
    }
    // Sets the property and announces it on `connection`.
    void announce(QDBusConnection connection, bool value) {
        inhibited = value;
        QDBusMessage changed =
            QDBusMessage::createSignal(path, dbusPropertiesInterface, QStringLiteral("PropertiesChanged"));
        changed << service << QVariantMap{{QStringLiteral("Inhibited"), value}} << QStringList();
        connection.send(changed);
    }
};

}  // namespace nimbrel::testing_support
