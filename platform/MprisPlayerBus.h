#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace nimbrel {

// The players of one session bus, reached with blocking calls on a connection of their own. The
// connection is private to this object (its own name in QtDBus's registry), so the blocking calls a
// script runner makes on its executor thread never share a connection with the main thread's
// objects; QtDBus does the socket work on its own thread and a blocking call waits only for its
// reply. No objects are exported and no signals are received on it. Every call waits at most
// `timeoutMs`.
class MprisPlayerBus {
public:
    // The bus name of the streaming player; every other "org.mpris.MediaPlayer2." name is another player.
    static constexpr const char* streamingPlayerName = "org.mpris.MediaPlayer2.spotify";

    // Why a call failed, as a scripting error number (none when the bus named nothing that maps).
    struct CallError {
        std::optional<std::int64_t> errorNumber;
    };
    template <typename Value>
    using CallResult = std::variant<Value, CallError>;

    // Connects to `address`, or to the session bus when none is given.
    explicit MprisPlayerBus(std::optional<std::string> address);
    ~MprisPlayerBus();
    MprisPlayerBus(const MprisPlayerBus&) = delete;
    MprisPlayerBus& operator=(const MprisPlayerBus&) = delete;

    bool isConnected() const;

    // The bus name of the streaming player when it has an owner, or of the first other player (by
    // name), preferring one that is playing; none when there is no such player.
    std::optional<QString> playerName(bool streaming, int timeoutMs) const;
    // The player's properties of org.mpris.MediaPlayer2.Player, nested maps read into QVariantMaps.
    CallResult<QVariantMap> playerProperties(const QString& player, int timeoutMs) const;
    // Calls `method` of org.mpris.MediaPlayer2.Player with `arguments`.
    CallResult<std::monostate> callPlayer(const QString& player, const QString& method, const QVariantList& arguments,
                                          int timeoutMs) const;
    // Writes the property `name` of org.mpris.MediaPlayer2.Player.
    CallResult<std::monostate> setPlayerProperty(const QString& player, const QString& name, const QVariant& value,
                                                 int timeoutMs) const;

    // The scripting error numbers the bus's errors stand for.
    static constexpr std::int64_t timedOutNumber = -1712;
    static constexpr std::int64_t notRunningNumber = -600;

private:
    QDBusMessage call(QDBusMessage message, int timeoutMs) const;
    static CallError errorOf(const QDBusMessage& reply);

    QString connectionName_;
    QDBusConnection connection_;
};

}  // namespace nimbrel
