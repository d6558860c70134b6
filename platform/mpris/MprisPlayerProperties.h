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
// Longer addresses and track paths are refused rather than cut, which would change what they name.
inline constexpr qsizetype maximumAddressLength = 4096;
// The most entries read of the properties, and of the track's metadata: a map that holds more is read
// no further.
inline constexpr int maximumEntriesRead = 256;

// A reply with more characters than this in the entries read, or with entries left unread, is large.
inline constexpr qsizetype largeReplyCharacters = qsizetype{1} << 20;

// What is kept of a reply, and whether the reply was large: reading it passed many blocks through the
// heap, which its owner may then hand back (HeapReturnPolicy::returnFreePages).
struct KeptProperties {
    QVariantMap properties;
    bool fromLargeReply = false;
};

// What is kept of a GetAll reply's argument (the properties as an "a{sv}" map): only the properties and
// track metadata read here (status, position, shuffle; title, artists, album, length, track id, cover
// art address), of the first `maximumEntriesRead` entries of each map. Each text is cut at
// `maximumTextLength` characters, the artists at that many characters together, and the cover art's
// address and the track's path are dropped past `maximumAddressLength`; so the whole is a few thousand
// characters, however large the reply. Anything but such a map keeps nothing.
KeptProperties fromReply(const QVariant& argument);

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
