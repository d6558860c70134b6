#pragma once

#include <string>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

namespace nimbrel::testing_support {

// A media player on a test's bus: org.mpris.MediaPlayer2.Player at /org/mpris/MediaPlayer2 under its
// own bus name, on a connection of its own, answered on the test's main thread. Tests set its
// properties and read the calls it received.
class TestMprisPlayer final : public QDBusVirtualObject {
public:
    // Connects to the bus at `address` and takes `busName`; `isPresent()` says whether that worked.
    TestMprisPlayer(const std::string& address, const QString& busName);
    ~TestMprisPlayer() override;

    bool isPresent() const { return present_; }
    // Gives the bus name up, as a player that quits.
    void leave();

    // The player's properties as GetAll answers them ("PlaybackStatus", "Metadata", "Position",
    // "Shuffle"); a property missing from the map is one the player does not have.
    QVariantMap properties;
    // The calls received: "PlayPause", "Seek 5000000", "SetPosition /t/1 84000000", "Set Shuffle true".
    QStringList calls;
    // What the next calls get instead of an answer: none, or the error of that name.
    QString errorName;
    // Whether calls get no answer at all (a player that hangs).
    bool hangs = false;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

private:
    QDBusMessage answer(const QDBusMessage& message);

    QString connectionName_;
    QString busName_;
    QDBusConnection connection_;
    bool present_ = false;
};

}  // namespace nimbrel::testing_support
