/*
 * Plays the service side of a media player on D-Bus. Incoming calls arrive at handleMessage, which
 * counts full property reads, then stays silent, sends the chosen error or passes the message to
 * answer(). Property requests are served from the public fields, and other calls are logged and
 * given an empty reply. Signals go out only when a test calls announce() or seek(), which update
 * the stored properties first, so a client that reads back on the signal sees the new values.
 */
#include "tests/support/TestMprisPlayer.h"

#include <QDBusObjectPath>
#include <QDBusVariant>

namespace nimbrel::testing_support {

// Qt finds connections by name, so building it from the bus name keeps players with different bus
// names on separate connections.
TestMprisPlayer::TestMprisPlayer(const std::string& address, const QString& busName)
    : connectionName_("test-player-" + busName),
      busName_(busName),
      connection_(QDBusConnection::connectToBus(QString::fromStdString(address), connectionName_)) {
    // The object is registered before the name is taken, so a client that sees the name appear
    // finds the object there. A failed step skips the rest.
    present_ = connection_.isConnected() && connection_.registerVirtualObject("/org/mpris/MediaPlayer2", this) &&
               connection_.registerService(busName);
}

TestMprisPlayer::~TestMprisPlayer() {
    connection_.unregisterObject("/org/mpris/MediaPlayer2");
    QDBusConnection::disconnectFromBus(connectionName_);
}

// Gives up only the name; the connection and the object stay until destruction.
void TestMprisPlayer::leave() {
    connection_.unregisterService(busName_);
}

// Merges into the stored properties: keys not in `changed` keep their values.
void TestMprisPlayer::announce(const QVariantMap& changed) {
    for (auto entry = changed.begin(); entry != changed.end(); ++entry) {
        properties[entry.key()] = entry.value();
    }
    connection_.send(playerPropertiesChanged(changed));
}

// MPRIS reports jumps in position through Seeked, not through PropertiesChanged.
void TestMprisPlayer::seek(qlonglong positionMicroseconds) {
    properties["Position"] = positionMicroseconds;
    QDBusMessage signal =
        QDBusMessage::createSignal("/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player", "Seeked");
    signal << positionMicroseconds;
    connection_.send(signal);
}

QDBusMessage playerPropertiesChanged(const QVariantMap& changed) {
    QDBusMessage signal =
        QDBusMessage::createSignal("/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties", "PropertiesChanged");
    // The arguments are the interface, the changed values and the list of invalidated names, which
    // is empty here but still part of the signature.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    return signal;
}

bool TestMprisPlayer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.member() == "GetAll") {
        ++reads;
    }
    if (hangs) {
        // Returning true tells Qt the message is handled, so Qt sends no error of its own and the
        // caller waits until its own timeout.
        return true;
    }
    connection.send(errorName.isEmpty() ? answer(message) : message.createErrorReply(errorName, "refused"));
    return true;
}

QDBusMessage TestMprisPlayer::answer(const QDBusMessage& message) {
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    if (message.interface() == "org.freedesktop.DBus.Properties") {
        // Get and Set pass the interface first and the property name second; GetAll has no second
        // argument, so the name is then empty.
        const QString name = arguments.value(1).toString();
        if (member == "Get" && arguments.value(0).toString() == "org.mpris.MediaPlayer2" && name == "Identity" &&
            !identity.isEmpty()) {
            return message.createReply(QVariant::fromValue(QDBusVariant(identity)));
        }
        if (member == "Get" && arguments.value(0).toString() == "org.mpris.MediaPlayer2" && name == "DesktopEntry" &&
            !desktopEntry.isEmpty()) {
            return message.createReply(QVariant::fromValue(QDBusVariant(desktopEntry)));
        }
        if (member == "GetAll") {
            return message.createReply(QVariant::fromValue(properties));
        }
        if (member == "Get" && properties.contains(name)) {
            return message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name))));
        }
        if (member == "Set" && properties.contains(name)) {
            // The value of Set comes wrapped in a D-Bus variant and is unwrapped, so that it is
            // stored in the same form as the values tests put in. No change signal follows.
            const QVariant value = arguments.value(2).value<QDBusVariant>().variant();
            calls.append("Set " + name + " " + value.toString());
            properties[name] = value;
            return message.createReply();
        }
        return message.createErrorReply("org.freedesktop.DBus.Error.UnknownProperty", name);
    }
    QStringList call{member};
    // Object paths are unpacked by hand to log their text: a path "/t/1" and the number 84000000
    // after SetPosition give "SetPosition /t/1 84000000".
    for (const QVariant& argument : arguments) {
        call.append(argument.canConvert<QDBusObjectPath>() ? argument.value<QDBusObjectPath>().path()
                                                           : argument.toString());
    }
    calls.append(call.join(' '));
    return message.createReply();
}

QString TestMprisPlayer::introspect(const QString&) const {
    return {};
}

QVariantMap harbourLightsPlaying() {
    // Length and position are in microseconds and typed qlonglong, so that D-Bus carries them as
    // 64-bit integers.
    return {{"PlaybackStatus", "Playing"},
            {"Metadata", QVariantMap{{"xesam:title", "Harbour Lights"},
                                     {"xesam:artist", QStringList{"The Quiet Tide"}},
                                     {"mpris:length", qlonglong{200'000'000}}}},
            {"Position", qlonglong{12'000'000}}};
}

}  // namespace nimbrel::testing_support
