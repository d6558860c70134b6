/*
 * Maps a provider to fixed names, treating everything but Spotify as the other players; the views
 * refer to string literals, so they never dangle.
 */
#include "core/media/MediaPlayerNames.h"

namespace nimbrel {

std::string_view MediaPlayerNames::sourceTitle(MediaProviderID provider) {
    return provider == MediaProviderID::spotify ? "Spotify" : "Other players";
}

std::string_view MediaPlayerNames::playerTitle(MediaProviderID provider) {
    return provider == MediaProviderID::spotify ? "Spotify" : "Media player";
}

std::string_view MediaPlayerNames::logName(MediaProviderID provider) {
    return provider == MediaProviderID::spotify ? "spotify" : "otherPlayers";
}

}  // namespace nimbrel
