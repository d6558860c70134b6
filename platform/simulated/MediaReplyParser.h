#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/events/MediaContent.h"
#include "core/media/MediaFetchResult.h"

// Reads the replies of the players' metadata scripts. A reply is the word "stopped" or one record of
// 7 to 9 fields joined by character 31: state ("playing" or "paused"), title, artist, album, position
// (seconds), duration (seconds, milliseconds from the streaming player; "0" when missing), track id,
// then for Music shuffle and favourite, for the streaming player artwork address and shuffle. Numbers
// may use a decimal comma.
namespace nimbrel::MediaReplyParser {

// More fields than the format has make a reply unreadable: free text that slipped a separator in
// would otherwise shift the fields after it.
inline constexpr std::size_t maximumFieldCount = 9;
// Positions and durations above this many seconds make a reply unreadable.
inline constexpr double maximumSeconds = 2147483647.0;

// "true" or "false", white space around it and letter case ignored; anything else gives none.
std::optional<bool> boolean(std::optional<std::string_view> text);

// The content of a readable playing or paused record; none for "stopped" and anything unreadable.
std::optional<MediaSnapshot> snapshot(std::string_view reply, MediaContent::Provider provider);

// `stopped`, `snapshot`, or `failed` for anything unreadable.
MediaFetchResult fetchResult(std::string_view reply, MediaContent::Provider provider);

}  // namespace nimbrel::MediaReplyParser
