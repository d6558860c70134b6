#pragma once

#include <string_view>

#include "core/events/MediaProviderID.h"

namespace nimbrel {

// What the two players are called on this desktop. The streaming player is Spotify; the other stands for
// every other player of the desktop's media bus (mpv, a browser, any other), so its switch names them all
// and one of them is called by its own name where it gave one. The texts are the string table's keys.
namespace MediaPlayerNames {

// The switch of the player's source: "Other players" or "Spotify".
std::string_view sourceTitle(MediaProviderID provider);
// One player when it gave no name of its own: "Media player" or "Spotify".
std::string_view playerTitle(MediaProviderID provider);
// The player in the log's lines: "otherPlayers" or "spotify".
std::string_view logName(MediaProviderID provider);

}  // namespace MediaPlayerNames

}  // namespace nimbrel
