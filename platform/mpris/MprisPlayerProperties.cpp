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
// Longer addresses are refused rather than cut, which would change what they name.
constexpr qsizetype maximumURLLength = 4096;
constexpr double microsecondsPerSecond = 1e6;
constexpr double longestSeekSeconds = 2147483647.0;

QVariantMap metadataOf(const QVariantMap& properties) {
    const QVariant metadata = properties.value(QStringLiteral("Metadata"));
    return metadata.typeId() == QMetaType::QVariantMap ? metadata.toMap() : QVariantMap();
}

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
        return std::isfinite(count) ? std::optional(count) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The current track's mpris:artUrl as written, when it is a valid URL.
std::optional<QString> artworkAddress(const QVariantMap& properties) {
    const QVariant address = metadataOf(properties).value(QStringLiteral("mpris:artUrl"));
    if (address.typeId() != QMetaType::QString || address.toString().size() > maximumURLLength ||
        !QUrl(address.toString(), QUrl::StrictMode).isValid()) {
        return std::nullopt;
    }
    return address.toString();
}

}  // namespace

QVariantMap fromReply(const QVariant& argument) {
    QVariantMap map = argument.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(argument.value<QDBusArgument>())
                                                           : argument.toMap();
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        if (entry->canConvert<QDBusArgument>() &&
            entry->value<QDBusArgument>().currentType() == QDBusArgument::MapType) {
            *entry = fromReply(*entry);
        }
    }
    return map;
}

bool isPlaying(const QVariantMap& properties) {
    return text(properties.value(QStringLiteral("PlaybackStatus"))) == QStringLiteral("Playing");
}

bool hasShuffle(const QVariantMap& properties) {
    return properties.value(QStringLiteral("Shuffle")).typeId() == QMetaType::Bool;
}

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
    return std::llround(std::clamp(seconds, 0.0, longestSeekSeconds) * microsecondsPerSecond);
}

MediaFetchResult fetchResult(const QVariantMap& properties, MediaContent::Provider provider) {
    const std::optional<QString> status = text(properties.value(QStringLiteral("PlaybackStatus")));
    if (status == QStringLiteral("Stopped")) {
        return MediaFetchResult::stopped();
    }
    if (status != QStringLiteral("Playing") && status != QStringLiteral("Paused")) {
        return MediaFetchResult::failed();
    }
    const QVariantMap track = metadataOf(properties);
    const std::optional<QString> title = text(track.value(QStringLiteral("xesam:title")));
    if (!title) {
        return MediaFetchResult::failed();
    }
    const QString artist = artists(track.value(QStringLiteral("xesam:artist")));
    const QString album = text(track.value(QStringLiteral("xesam:album"))).value_or(QString());
    const std::optional<double> length = number(track.value(QStringLiteral("mpris:length")));
    const std::optional<QString> artwork = artworkAddress(properties);
    const QVariant shuffle = properties.value(QStringLiteral("Shuffle"));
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
    if (artwork && QUrl(*artwork, QUrl::StrictMode).scheme() == QStringLiteral("https")) {
        remoteArtwork = artwork->toStdString();
    }
    return MediaFetchResult::snapshot({std::move(content), std::move(remoteArtwork)});
}

}  // namespace nimbrel::MprisPlayerProperties
