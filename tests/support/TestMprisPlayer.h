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
// properties, announce their changes and read the calls it received. Destroying it closes its
// connection, as a player that ends.
class TestMprisPlayer final : public QDBusVirtualObject {
public:
    // Connects to the bus at `address` and takes `busName`; `isPresent()` says whether that worked.
    TestMprisPlayer(const std::string& address, const QString& busName);
    ~TestMprisPlayer() override;

    bool isPresent() const { return present_; }
    // Gives the bus name up, as a player that quits.
    void leave();
    // Stores the changed properties and sends their PropertiesChanged.
    void announce(const QVariantMap& changed);
    // Moves the position and sends Seeked.
    void seek(qlonglong positionMicroseconds);

    // The player's properties as GetAll answers them ("PlaybackStatus", "Metadata", "Position",
    // "Shuffle"); a property missing from the map is one the player does not have.
    QVariantMap properties;
    // The calls received: "PlayPause", "Seek 5000000", "SetPosition /t/1 84000000", "Set Shuffle true",
    // "Raise"; and how many times all properties were asked for (answered or not).
    QStringList calls;
    int reads = 0;
    // The player's own name, the "Identity" of org.mpris.MediaPlayer2; empty: the player gives none.
    QString identity;
    // The "DesktopEntry" of org.mpris.MediaPlayer2; empty: the player gives none.
    QString desktopEntry;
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

// The PropertiesChanged of org.mpris.MediaPlayer2.Player at the players' path, as anyone may send it.
QDBusMessage playerPropertiesChanged(const QVariantMap& changed);

// The properties of a player that plays "Harbour Lights" by "The Quiet Tide", 12 s into its 200 s.
QVariantMap harbourLightsPlaying();

}  // namespace nimbrel::testing_support
