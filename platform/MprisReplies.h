#pragma once

#include <optional>
#include <string>

#include <QVariantMap>

namespace nimbrel::MprisReplies {

// The metadata reply for a player's org.mpris.MediaPlayer2.Player properties, in the format the
// players' metadata scripts answer: "stopped", or the nine fields joined by character 31 (for the
// streaming player the duration in milliseconds and the artwork URL when it is an https URL; for the
// other player shuffle and an empty favourite, which MPRIS does not know). None when a playing or
// paused player names no track title: a failed read of the current track.
std::optional<std::string> metadata(const QVariantMap& properties, bool streaming);

// The current track's cover art when its mpris:artUrl is a local file: a regular file of at most
// `maximumByteCount` bytes, read whole; the empty text otherwise (no art, a remote URL, a file that is
// not regular or is larger).
std::string artworkBytes(const QVariantMap& properties, std::size_t maximumByteCount);

// The current track's mpris:trackid, the empty text when it has none.
QString trackID(const QVariantMap& properties);

}  // namespace nimbrel::MprisReplies
