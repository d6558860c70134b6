/*
 * Turns a player's properties reply into a small map of bounded values, then answers questions
 * from that map. A raw reply goes through `fromReply` first: it walks the D-Bus map entry by
 * entry, keeps the few keys used later and turns the nested metadata into a plain QVariantMap, the
 * one form the later lookups accept. One count of what was read runs through both the outer and
 * the nested walk. The type of a value is checked before use, so one of an unexpected type reads
 * as absent. Replies for a single property, the identity and the desktop entry, are read directly
 * and do not pass through that map.
 */
#include "platform/mpris/MprisPlayerProperties.h"

#include <algorithm>
#include <cmath>

#include <QDBusArgument>
#include <QDBusVariant>
#include <QDir>
#include <QStringList>
#include <QUrl>

namespace nimbrel::MprisPlayerProperties {

namespace {

// What a player gives when it has no current track.
const QString noTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
constexpr double microsecondsPerSecond = 1e6;
// Bounds positions and seek targets. In microseconds the limit is about 2.1e15, which a double
// still holds exactly and a qlonglong holds easily, so rounding after the clamp cannot overflow.
constexpr double longestSeekSeconds = 2147483647.0;

// Metadata still held as an unread QDBusArgument gives an empty map here, as does missing
// metadata; `keptMetadata` is what produces the accepted type.
QVariantMap metadataOf(const QVariantMap& properties) {
    const QVariant metadata = properties.value(QStringLiteral("Metadata"));
    return metadata.typeId() == QMetaType::QVariantMap ? metadata.toMap() : QVariantMap();
}

// No value means "not a text"; an empty text is still a value, and callers that mind the
// difference test for it.
std::optional<QString> text(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString().left(maximumTextLength);
}

// The artists are a list of names; a player that sends one name as plain text is read too.
QString artists(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", ")).left(maximumTextLength);
    }
    return text(value).value_or(QString());
}

// Players send their counts signed or unsigned, 32 or 64 bits wide.
std::optional<double> number(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double count = value.toDouble();
        // NaN and infinity are dropped here because clamping and rounding further on have no
        // meaningful result for them.
        return std::isfinite(count) ? std::optional(count) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The current track's mpris:artUrl as written, when it is a valid URL.
std::optional<QString> artworkAddress(const QVariantMap& properties) {
    const QVariant address = metadataOf(properties).value(QStringLiteral("mpris:artUrl"));
    // The length is tested before the address is parsed, so an overlong one never reaches QUrl. An
    // empty address is not a valid URL and gives none too.
    if (address.typeId() != QMetaType::QString || address.toString().size() > maximumAddressLength ||
        !QUrl(address.toString(), QUrl::StrictMode).isValid()) {
        return std::nullopt;
    }
    return address.toString();
}

}  // namespace

namespace {

// How much of a reply was read: the characters of its keys, texts and lists, and whether entries were
// left unread.
struct ReadSize {
    // Counted in QString units (UTF-16), not bytes.
    qsizetype characters = 0;
    bool entriesLeft = false;

    void add(const QString& key, const QVariant& value) {
        characters += key.size();
        if (value.typeId() == QMetaType::QString) {
            characters += value.toString().size();
        } else if (value.typeId() == QMetaType::QStringList) {
            for (const QString& item : value.toStringList()) {
                // The extra one for each item makes a long list of empty texts count as well: key
                // "ab" with the items "x" and "" adds 2 + 2 + 1 = 5.
                characters += item.size() + 1;
            }
        }
    }
};

// Hands `take` each of the first `maximumEntriesRead` entries of an "a{sv}" map, read one at a time from
// the reply, so that no more of it is ever held at once, and counts them in `size`; false when the value
// is no such map.
template <typename Take>
bool readEntries(const QVariant& map, ReadSize& size, const Take& take) {
    // A map that was already unpacked is sorted by key, so here the entries past the limit are the
    // last by key, not the last sent.
    if (map.typeId() == QMetaType::QVariantMap) {
        const QVariantMap entries = map.toMap();
        int read = 0;
        for (auto entry = entries.begin(); entry != entries.end() && read < maximumEntriesRead; ++entry, ++read) {
            size.add(entry.key(), entry.value());
            take(entry.key(), entry.value());
        }
        // Joined with the earlier value because the nested metadata walk shares `size`; a plain
        // assignment would lose what it found.
        size.entriesLeft = size.entriesLeft || entries.size() > maximumEntriesRead;
        return true;
    }
    if (!map.canConvert<QDBusArgument>()) {
        return false;
    }
    const auto argument = map.value<QDBusArgument>();
    // Anything else would be misread, and libdbus ends the process on a read of the wrong type.
    if (argument.currentSignature() != QLatin1String("a{sv}")) {
        return false;
    }
    argument.beginMap();
    for (int read = 0; read < maximumEntriesRead && !argument.atEnd(); ++read) {
        QString key;
        QDBusVariant value;
        argument.beginMapEntry();
        argument >> key >> value;
        argument.endMapEntry();
        // Metadata nested as a QDBusArgument adds only its key here; its contents are counted when
        // `keptMetadata` walks them, so nothing is counted twice.
        size.add(key, value.variant());
        take(key, value.variant());
    }
    size.entriesLeft = size.entriesLeft || !argument.atEnd();
    // Also when entries are left unread: ending the map lets go of the reply it reads from.
    argument.endMap();
    return true;
}

// An invalid QVariant is how the helpers below say "drop this", which leaves the key absent from
// the map.
void keep(QVariantMap& into, const QString& key, const QVariant& value) {
    if (value.isValid()) {
        into.insert(key, value);
    }
}

// A text cut at the most characters; none for anything else.
QVariant cutText(const QVariant& value) {
    const std::optional<QString> kept = text(value);
    return kept ? QVariant(*kept) : QVariant();
}

// A text or an object path as it stands while it is at most the longest address, else none.
QVariant whole(const QVariant& value) {
    // Dropped rather than cut when too long: a shortened address or object path would name
    // something else.
    if (value.typeId() == QMetaType::QString) {
        return value.toString().size() <= maximumAddressLength ? value : QVariant();
    }
    if (value.typeId() == qMetaTypeId<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path().size() <= maximumAddressLength ? value : QVariant();
    }
    return {};
}

QVariant scalar(const QVariant& value) {
    // The test asks whether a number was found, not whether it differs from zero, so a position of
    // 0 is kept.
    return number(value) || value.typeId() == QMetaType::Bool ? value : QVariant();
}

// The artists whose names, joined, fill at most the longest text; a single name is cut to it.
QVariant keptArtists(const QVariant& value) {
    if (value.typeId() != QMetaType::QStringList) {
        return cutText(value);
    }
    QStringList kept;
    qsizetype length = 0;
    for (const QString& name : value.toStringList()) {
        if (length >= maximumTextLength) {
            break;
        }
        kept.append(name.left(maximumTextLength - length));
        // The 2 stands for the ", " that `artists` puts between names. With a limit of 10,
        // "Abcdef" brings the length to 8, so the next name is cut to 2 characters and the joined
        // text is exactly 10 long.
        length += kept.constLast().size() + 2;
    }
    return kept;
}

QVariant keptMetadata(const QVariant& value, ReadSize& size) {
    QVariantMap track;
    const bool isMap = readEntries(value, size, [&track](const QString& key, const QVariant& entry) {
        if (key == QLatin1String("xesam:title") || key == QLatin1String("xesam:album")) {
            keep(track, key, cutText(entry));
        } else if (key == QLatin1String("xesam:artist")) {
            keep(track, key, keptArtists(entry));
        } else if (key == QLatin1String("mpris:length")) {
            keep(track, key, scalar(entry));
        } else if (key == QLatin1String("mpris:trackid")) {
            // A text id serves only as an identifier in `trackID`, so it may be cut; an object
            // path is handed out by `trackPath` and must stay whole or go.
            keep(track, key, entry.typeId() == QMetaType::QString ? cutText(entry) : whole(entry));
        } else if (key == QLatin1String("mpris:artUrl")) {
            keep(track, key, whole(entry));
        }
    });
    // A map without a usable key still gives a valid, empty map; only a value that is no map is
    // dropped.
    return isMap ? QVariant(track) : QVariant();
}

}  // namespace

// An argument that is no "a{sv}" map gives empty properties and is not marked as large. If a reply
// repeats a key, the later usable value replaces the earlier one.
KeptProperties fromReply(const QVariant& argument) {
    KeptProperties kept;
    ReadSize size;
    readEntries(argument, size, [&kept, &size](const QString& key, const QVariant& value) {
        if (key == QLatin1String("PlaybackStatus")) {
            keep(kept.properties, key, cutText(value));
        } else if (key == QLatin1String("Position") || key == QLatin1String("Shuffle")) {
            keep(kept.properties, key, scalar(value));
        } else if (key == QLatin1String("Metadata")) {
            keep(kept.properties, key, keptMetadata(value, size));
        }
    });
    // Entries left unread in either the outer map or the metadata mark the reply as large,
    // whatever its character count.
    kept.fromLargeReply = size.entriesLeft || size.characters > largeReplyCharacters;
    return kept;
}

bool isPlaying(const QVariantMap& properties) {
    return text(properties.value(QStringLiteral("PlaybackStatus"))) == QStringLiteral("Playing");
}

// Tells a player that reports shuffle off from one that does not report it.
bool hasShuffle(const QVariantMap& properties) {
    return properties.value(QStringLiteral("Shuffle")).typeId() == QMetaType::Bool;
}

// Gives a path only when the id was sent as a D-Bus object path; a text that looks like a path is
// left to `trackID`.
std::optional<QDBusObjectPath> trackPath(const QVariantMap& properties) {
    const QVariant value = metadataOf(properties).value(QStringLiteral("mpris:trackid"));
    if (value.typeId() != qMetaTypeId<QDBusObjectPath>()) {
        return std::nullopt;
    }
    const QDBusObjectPath path = value.value<QDBusObjectPath>();
    if (path.path().isEmpty() || path.path() == noTrack) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> trackID(const QVariantMap& properties) {
    if (const auto path = trackPath(properties)) {
        return path->path().left(maximumTextLength);
    }
    // Some players send their track ids as plain text.
    const std::optional<QString> id = text(metadataOf(properties).value(QStringLiteral("mpris:trackid")));
    if (!id || id->isEmpty() || *id == noTrack) {
        return std::nullopt;
    }
    return id;
}

qlonglong positionMicroseconds(const QVariantMap& properties) {
    const double position = number(properties.value(QStringLiteral("Position"))).value_or(0);
    // Clamped before rounding, so a negative position becomes 0 and a huge one stays within
    // qlonglong; a missing one is 0 as well.
    return std::llround(std::clamp(position, 0.0, longestSeekSeconds * microsecondsPerSecond));
}

std::optional<std::string> artworkFile(const QVariantMap& properties) {
    const std::optional<QString> address = artworkAddress(properties);
    const QUrl url(address.value_or(QString()), QUrl::StrictMode);
    if (!address || !url.isLocalFile() || !QDir::isAbsolutePath(url.toLocalFile())) {
        return std::nullopt;
    }
    return url.toLocalFile().toStdString();
}

namespace {

// A Get reply's value comes wrapped in a D-Bus variant.
QVariant unwrapped(const QVariant& argument) {
    return argument.canConvert<QDBusVariant>() ? argument.value<QDBusVariant>().variant() : argument;
}

}  // namespace

std::optional<std::string> desktopEntry(const QVariant& argument) {
    const QVariant value = unwrapped(argument);
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    const QString name = value.toString();
    // A name that breaks the rule is refused whole, never trimmed. "org.gnome.Music" passes, while
    // "a/b" fails, so the result holds no path separator. The 0x80 test is needed because
    // isLetterOrNumber also accepts letters outside ASCII.
    const bool wellFormed = !name.isEmpty() && name.size() <= 255 && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_');
    });
    return wellFormed ? std::optional<std::string>(name.toStdString()) : std::nullopt;
}

std::optional<std::string> identity(const QVariant& argument) {
    const QVariant value = unwrapped(argument);
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    // The first cut bounds the work of `simplified`, which trims the ends and folds inner white
    // space ("  VLC   media " becomes "VLC media"); the second bounds the name itself.
    const QString name = value.toString().left(maximumTextLength).simplified().left(maximumIdentityLength);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name.toStdString();
}

std::optional<qlonglong> seekTargetMicroseconds(double seconds) {
    if (!std::isfinite(seconds)) {
        return std::nullopt;
    }
    // Negative targets become 0, and 12.5 seconds becomes 12500000.
    return std::llround(std::clamp(seconds, 0.0, longestSeekSeconds) * microsecondsPerSecond);
}

MediaFetchResult fetchResult(const QVariantMap& properties, MediaContent::Provider provider) {
    const std::optional<QString> status = text(properties.value(QStringLiteral("PlaybackStatus")));
    // Decided before the metadata is looked at, so a stopped player needs no track to give a
    // proper answer.
    if (status == QStringLiteral("Stopped")) {
        return MediaFetchResult::stopped();
    }
    if (status != QStringLiteral("Playing") && status != QStringLiteral("Paused")) {
        return MediaFetchResult::failed();
    }
    const QVariantMap track = metadataOf(properties);
    const std::optional<QString> title = text(track.value(QStringLiteral("xesam:title")));
    // Only a missing title fails; an empty one still makes a snapshot.
    if (!title) {
        return MediaFetchResult::failed();
    }
    const QString artist = artists(track.value(QStringLiteral("xesam:artist")));
    const QString album = text(track.value(QStringLiteral("xesam:album"))).value_or(QString());
    const std::optional<double> length = number(track.value(QStringLiteral("mpris:length")));
    const std::optional<QString> artwork = artworkAddress(properties);
    const QVariant shuffle = properties.value(QStringLiteral("Shuffle"));
    // A length of zero or less counts as unknown, while 245000000 gives 245 seconds. The track key
    // falls back to title and artist joined by "|" when the player sends no usable id, so two
    // tracks sharing both then share a key.
    MediaContent content{
        .provider = provider,
        .state = isPlaying(properties) ? MediaContent::PlayerState::playing : MediaContent::PlayerState::paused,
        .title = title->toStdString(),
        .artist = artist.toStdString(),
        .album = album.isEmpty() ? std::nullopt : std::optional(album.toStdString()),
        .positionSeconds = static_cast<double>(positionMicroseconds(properties)) / microsecondsPerSecond,
        .durationSeconds = length && *length > 0 ? std::optional(*length / microsecondsPerSecond) : std::nullopt,
        .trackKey = std::string(rawValue(provider)) + ":" +
                    trackID(properties).value_or(*title + QStringLiteral("|") + artist).toStdString(),
        .shuffleEnabled = hasShuffle(properties) ? std::optional(shuffle.toBool()) : std::nullopt,
    };
    std::optional<std::string> remoteArtwork;
    // Only https addresses are passed on for download; a local file is reached through
    // `artworkFile` instead, and other schemes leave the snapshot without remote artwork.
    if (artwork && QUrl(*artwork, QUrl::StrictMode).scheme() == QStringLiteral("https")) {
        remoteArtwork = artwork->toStdString();
    }
    return MediaFetchResult::snapshot({std::move(content), std::move(remoteArtwork)});
}

}  // namespace nimbrel::MprisPlayerProperties
