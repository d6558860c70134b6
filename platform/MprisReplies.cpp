/*
 * Turns an MPRIS player's property map into three answers: the joined metadata reply, the bytes of
 * local cover art and the track's identifier. The functions keep no state between calls; the
 * artwork one also reads the disk. Small helpers turn absent numbers into 0 and absent texts or
 * flags into empty text, while a missing title makes the whole metadata reply absent.
 */
#include "platform/MprisReplies.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include <QDBusObjectPath>
#include <QStringList>
#include <QUrl>

#include "core/media/MediaReplyJoiner.h"
#include "core/media/MediaReplyTokens.h"
#include "platform/LocalFileSystemClient.h"

namespace nimbrel::MprisReplies {

namespace {

QVariantMap metadataOf(const QVariantMap& properties) {
    return properties.value("Metadata").toMap();
}

// Seconds as the scripting engine writes a real number: the shortest text that reads back the same.
std::string secondsText(double seconds) {
    // The shortest text of a double takes at most 24 characters, so 32 suffice and the error code
    // needs no check.
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds).ptr;
    return std::string(buffer.data(), end);
}

// A count of microseconds from the bus (players send it signed or unsigned, 32 or 64 bits).
double microseconds(const QVariant& value) {
    bool ok = false;
    const double count = value.toDouble(&ok);
    // Infinity and NaN also become 0, so neither reaches the reply as a word in place of a number.
    return ok && std::isfinite(count) ? count : 0;
}

std::string text(const QVariant& value) {
    // A QString converts to a QStringList too, so it is excluded by its type. Artists sent as the
    // list A and B become "A, B".
    if (value.canConvert<QStringList>() && value.typeId() != QMetaType::QString) {
        return value.toStringList().join(", ").toStdString();
    }
    return value.toString().toStdString();
}

std::string flagText(const QVariantMap& properties, const QString& name) {
    if (!properties.contains(name)) {
        return "";
    }
    return properties.value(name).toBool() ? "true" : "false";
}

}  // namespace

QString trackID(const QVariantMap& properties) {
    const QVariant id = metadataOf(properties).value("mpris:trackid");
    return id.canConvert<QDBusObjectPath>() ? id.value<QDBusObjectPath>().path() : id.toString();
}

std::optional<std::string> metadata(const QVariantMap& properties, bool streaming) {
    const QString status = properties.value("PlaybackStatus").toString();
    // Checked before the track, because a stopped player without a title must still get a reply
    // rather than none.
    if (status == "Stopped") {
        return std::string(MediaReplyTokens::stopped);
    }
    const QVariantMap track = metadataOf(properties);
    if (!track.contains("xesam:title")) {
        return std::nullopt;
    }
    const double lengthMicroseconds = microseconds(track.value("mpris:length"));
    std::vector<std::string> fields{status == "Playing" ? "playing" : "paused", text(track.value("xesam:title")),
                                    text(track.value("xesam:artist")), text(track.value("xesam:album")),
                                    secondsText(microseconds(properties.value("Position")) / 1e6)};
    // Both branches add four fields to the five above, in different orders and units: a length of
    // 215000000 microseconds becomes 215000 here and 215 in the other branch.
    if (streaming) {
        const QString artwork = track.value("mpris:artUrl").toString();
        fields.push_back(secondsText(std::round(lengthMicroseconds / 1e3)));
        fields.push_back(trackID(properties).toStdString());
        fields.push_back(QUrl(artwork).scheme().compare("https", Qt::CaseInsensitive) == 0 ? artwork.toStdString()
                                                                                           : "");
        fields.push_back(flagText(properties, "Shuffle"));
    } else {
        fields.push_back(secondsText(lengthMicroseconds / 1e6));
        fields.push_back(trackID(properties).toStdString());
        fields.push_back(flagText(properties, "Shuffle"));
        fields.push_back("");
    }
    return joinMediaReply(fields);
}

std::string artworkBytes(const QVariantMap& properties, std::size_t maximumByteCount) {
    const QUrl url(metadataOf(properties).value("mpris:artUrl").toString());
    if (!url.isLocalFile()) {
        return "";
    }
    auto read = LocalFileSystemClient().read(url.toLocalFile().toStdString(), maximumByteCount);
    return read.status == FileSystemClient::ReadResult::Status::read ? std::move(read.bytes) : std::string();
}

}  // namespace nimbrel::MprisReplies
