/*
 * Finds MPRIS players on a bus and exchanges blocking messages with them over one named
 * connection, sorting each reply into a value or an error number. A caller first asks for a
 * player's bus name and then passes it to the calls that read properties, invoke methods or write
 * a property. Names and properties are not kept between calls, so a player that leaves in between
 * shows as an error of the later call. Each request goes through the same blocking helper with the
 * caller's time-out.
 */
#include "platform/MprisPlayerBus.h"

#include <algorithm>
#include <atomic>

#include <QDBusArgument>
#include <QDBusVariant>
#include <QStringList>

#include "core/media/AppleScriptRunError.h"
#include "platform/DBusProperties.h"

namespace nimbrel {

namespace {

const QString playerPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString playerPrefix = QStringLiteral("org.mpris.MediaPlayer2.");

// QtDBus hands back the existing connection when a name is used twice, so two objects with one
// name would share it and the first destroyed would disconnect the other. The counter gives
// "nimbrel-players-0", then "nimbrel-players-1", also when several threads ask at once.
QString uniqueConnectionName() {
    static std::atomic<int> next{0};
    return QStringLiteral("nimbrel-players-%1").arg(next++);
}

// A failed connection still yields an object; `isConnected` tells the difference.
QDBusConnection connect(const std::optional<std::string>& address, const QString& name) {
    if (address) {
        return QDBusConnection::connectToBus(QString::fromStdString(*address), name);
    }
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

// A map read off the bus, with the maps inside it read as well (the player's metadata).
QVariantMap mapOf(const QVariant& value) {
    // QtDBus leaves a nested container as a QDBusArgument still to be read, while a value already
    // converted is taken as it is.
    QVariantMap map = value.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(value.value<QDBusArgument>())
                                                        : value.toMap();
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        // The type is tested first because arrays and structures also arrive as QDBusArgument and
        // cannot be read as a map; they stay as they are. Only the entry's value is replaced, so
        // the iterator stays valid.
        if (entry->canConvert<QDBusArgument>() &&
            entry->value<QDBusArgument>().currentType() == QDBusArgument::MapType) {
            *entry = mapOf(*entry);
        }
    }
    return map;
}

}  // namespace

// The connection is opened under `connectionName_`, which must therefore stay declared before
// `connection_`.
MprisPlayerBus::MprisPlayerBus(std::optional<std::string> address)
    : connectionName_(uniqueConnectionName()), connection_(connect(address, connectionName_)) {}

// QtDBus's registry holds the connection by name, so destroying the member alone would leave it
// open.
MprisPlayerBus::~MprisPlayerBus() {
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool MprisPlayerBus::isConnected() const {
    return connection_.isConnected();
}

// QDBus::Block waits without running an event loop, so no other events are handled on the calling
// thread meanwhile. A failure or a time-out comes back as an error message, which callers tell by
// the reply's type.
QDBusMessage MprisPlayerBus::call(QDBusMessage message, int timeoutMs) const {
    return connection_.call(message, QDBus::Block, timeoutMs);
}

// Expects a reply that is not a ReplyMessage. An error name outside those listed gives a CallError
// without a number.
MprisPlayerBus::CallError MprisPlayerBus::errorOf(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    if (name == "org.freedesktop.DBus.Error.NoReply" || name == "org.freedesktop.DBus.Error.Timeout") {
        return {timedOutNumber};
    }
    if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner") {
        return {notRunningNumber};
    }
    if (name == "org.freedesktop.DBus.Error.AccessDenied") {
        return {AppleScriptRunError::automationDeniedNumber};
    }
    return {std::nullopt};
}

// With "a" paused and "b" playing, the choice among the other players is "b"; with neither playing
// it is "a". The time-out holds for each call, not for the whole lookup, which may ask every
// player in turn.
std::optional<QString> MprisPlayerBus::playerName(bool streaming, int timeoutMs) const {
    const QString streamingName = QString::fromLatin1(streamingPlayerName);
    if (streaming) {
        // The bus itself answers this, so a streaming player that is busy or hung still counts as
        // present.
        const QDBusMessage reply = call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                                       "org.freedesktop.DBus", "NameHasOwner")
                                            << streamingName,
                                        timeoutMs);
        const bool present = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                             reply.arguments().constFirst().toBool();
        return present ? std::optional<QString>(streamingName) : std::nullopt;
    }
    const QDBusMessage reply = call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                                   "org.freedesktop.DBus", "ListNames"),
                                    timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    QStringList players;
    for (const QString& name : reply.arguments().constFirst().toStringList()) {
        // The streaming player is left out so that the two choices never name the same player.
        if (name.startsWith(playerPrefix) && name != streamingName) {
            players.append(name);
        }
    }
    // The bus promises no order for its names; sorting keeps the choice the same from one call to
    // the next while the same players are there.
    std::sort(players.begin(), players.end());
    for (const QString& player : players) {
        const QDBusMessage status =
            call(QDBusMessage::createMethodCall(player, playerPath, dbusPropertiesInterface, "Get")
                     << playerInterface << QStringLiteral("PlaybackStatus"),
                 timeoutMs);
        // Get wraps the property in a variant, which has to be opened before its text can be
        // compared. A player that fails to answer is passed over here but may still be the
        // fallback below.
        if (status.type() == QDBusMessage::ReplyMessage && !status.arguments().isEmpty() &&
            status.arguments().constFirst().value<QDBusVariant>().variant().toString() == "Playing") {
            return player;
        }
    }
    return players.isEmpty() ? std::nullopt : std::optional<QString>(players.constFirst());
}

MprisPlayerBus::CallResult<QVariantMap> MprisPlayerBus::playerProperties(const QString& player, int timeoutMs) const {
    const QDBusMessage reply =
        call(QDBusMessage::createMethodCall(player, playerPath, dbusPropertiesInterface, "GetAll") << playerInterface,
             timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return errorOf(reply);
    }
    // A reply without the map is a failure that has no number, not an empty set of properties.
    if (reply.arguments().isEmpty()) {
        return CallError{};
    }
    return mapOf(reply.arguments().constFirst());
}

MprisPlayerBus::CallResult<std::monostate> MprisPlayerBus::callPlayer(const QString& player, const QString& method,
                                                                      const QVariantList& arguments,
                                                                      int timeoutMs) const {
    QDBusMessage message = QDBusMessage::createMethodCall(player, playerPath, playerInterface, method);
    // Each QVariant's own type decides the D-Bus type sent, so callers must pass the exact one: a
    // qlonglong for a 64-bit time, a QDBusObjectPath for a track id.
    message.setArguments(arguments);
    const QDBusMessage reply = call(message, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return errorOf(reply);
    }
    return std::monostate{};
}

MprisPlayerBus::CallResult<std::monostate> MprisPlayerBus::setPlayerProperty(const QString& player, const QString& name,
                                                                             const QVariant& value,
                                                                             int timeoutMs) const {
    // Set expects its value as a variant. Without the QDBusVariant a bool would go out as a plain
    // boolean, and the message's signature would not match the method's.
    const QDBusMessage reply = call(QDBusMessage::createMethodCall(player, playerPath, dbusPropertiesInterface, "Set")
                                        << playerInterface << name << QVariant::fromValue(QDBusVariant(value)),
                                    timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return errorOf(reply);
    }
    return std::monostate{};
}

}  // namespace nimbrel
