#pragma once

#include <optional>
#include <string>

#include <QDBusObjectPath>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "core/events/MediaContent.h"
#include "core/media/MediaFetchResult.h"
#include "core/text/OutsideText.h"

// What the properties of a player's org.mpris.MediaPlayer2.Player interface say, in the players' plain
// values. A player is another program: a value of a type the interface does not give counts as absent,
// and every text is cut at `maximumTextLength` characters.
namespace nimbrel::MprisPlayerProperties {

inline constexpr auto maximumTextLength = static_cast<qsizetype>(OutsideText::maximumLength);

// The properties of a GetAll reply's argument, the maps inside them (the track's metadata) read as well.
QVariantMap fromReply(const QVariant& argument);

// "Stopped" is `stopped`. "Playing" or "Paused" with a current track (metadata with a title) is a
// snapshot: position and length from microseconds, the artists joined by ", ", the track key from
// mpris:trackid or else title "|" artist, the cover art's address only when it is an https URL (a local
// file is read through artworkFile), shuffle when the player has the property, never a favourite.
// Anything else is `failed`: no status the interface knows, or no current track.
MediaFetchResult fetchResult(const QVariantMap& properties, MediaContent::Provider provider);

bool isPlaying(const QVariantMap& properties);
bool hasShuffle(const QVariantMap& properties);
// The current track's mpris:trackid; none when there is no track or it names none.
std::optional<QString> trackID(const QVariantMap& properties);
// The same when the player gave it as the object path the interface asks for (SetPosition takes only that).
std::optional<QDBusObjectPath> trackPath(const QVariantMap& properties);
// The position in microseconds; 0 when the player gives none.
qlonglong positionMicroseconds(const QVariantMap& properties);
// The path of the current track's cover art when its mpris:artUrl is a local file.
std::optional<std::string> artworkFile(const QVariantMap& properties);

// The player's own name, from the reply to a Get of the root interface's "Identity" ("mpv", "Firefox"):
// its whitespace runs made single spaces, cut at `maximumIdentityLength` characters; none when the
// reply holds no text, or only whitespace.
inline constexpr qsizetype maximumIdentityLength = 64;
std::optional<std::string> identity(const QVariant& argument);
// The "DesktopEntry" of a Get reply: the name of the player's desktop entry without ".desktop", when it
// is 1 to 255 characters of letters, digits, '.', '-' and '_'; none otherwise.
std::optional<std::string> desktopEntry(const QVariant& argument);

// The position a seek to `seconds` asks for, in microseconds: 0 for zero or less, at most 2147483647 s;
// none for an infinite or NaN request.
std::optional<qlonglong> seekTargetMicroseconds(double seconds);

}  // namespace nimbrel::MprisPlayerProperties
