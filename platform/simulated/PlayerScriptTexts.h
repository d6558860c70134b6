#pragma once

#include <string_view>

// The fixed script texts of the music players, byte for byte. Indentation mixes tabs and spaces; the
// scripting engine gives it no meaning, but the texts are the program's own and kept exactly.
namespace nimbrel::PlayerScriptTexts {

// Music's metadata query: "stopped", or the nine reply fields.
extern const std::string_view musicMetadata;
// Music's favourite command, marking and unmarking.
extern const std::string_view musicFavoriteOn;
extern const std::string_view musicFavoriteOff;
// Music's cover-art query: the raw data of the current track's first artwork, else its data, else "".
extern const std::string_view musicArtwork;
// The streaming player's metadata query: "stopped", or the nine reply fields.
extern const std::string_view spotifyMetadata;
// The streaming player's shuffle command; answers the unsupported token where shuffling is not allowed.
extern const std::string_view spotifyShuffleOn;
extern const std::string_view spotifyShuffleOff;

}  // namespace nimbrel::PlayerScriptTexts
