/*
 * Builds the script texts sent to the media players, each with the key its compiled form is kept
 * under. A request is assembled from the inside out: commandScript picks the bare command,
 * commandRequest adds a closing line that reports success, and the running-application guard goes
 * in front last. Metadata and artwork queries take a ready text and get only the guard. Nothing
 * here runs a script or keeps state. A key has to stand for one fixed text, because ScriptRunner
 * looks at the key alone once it has compiled something under it.
 */
#include "platform/simulated/PlayerScripts.h"

#include <cmath>

#include "platform/simulated/MediaReplyTokens.h"
#include "platform/simulated/PlayerScriptTexts.h"
#include "platform/simulated/ScriptText.h"

namespace nimbrel::PlayerScripts {

namespace {

// The name the scripts tell, and the prefix of the player's cache keys.
struct PlayerNames {
    std::string_view application;
    std::string_view keyPrefix;
};

// The prefix keeps the two players' keys apart: "metadata" becomes "music.metadata" or
// "spotify.metadata", so neither finds the other's compiled script.
PlayerNames names(MediaProviderID player) {
    switch (player) {
    case MediaProviderID::otherPlayers:
        return {"Music", "music."};
    case MediaProviderID::spotify:
        return {"Spotify", "spotify."};
    }
    return {"Music", "music."};
}

// "tell application "<player>" to <command>" under "<prefix><key>".
PlayerScript tellCommand(MediaProviderID player, std::string_view command, std::optional<std::string_view> key) {
    // The command goes into the text as it stands: "next track" with key "next" for spotify gives
    // tell application "Spotify" to next track, kept under "spotify.next".
    const PlayerNames playerNames = names(player);
    PlayerScript script;
    script.text = "tell application \"" + std::string(playerNames.application) + "\" to " + std::string(command);
    if (key) {
        script.cacheKey = std::string(playerNames.keyPrefix) + std::string(*key);
    }
    return script;
}

PlayerScript guarded(MediaProviderID player, PlayerScript script, MissingApplicationReply missingReply) {
    // The cache key stays as it was although the text changes, so one key must always go with the
    // same guard.
    script.text = guardingRunningApplication(script.text, applicationID(player), missingReply);
    return script;
}

// On and off are different texts and so need different keys. The spotify text is a whole script
// that bypasses tellCommand, which is why its prefix is written out here and has to agree with
// names().
std::optional<PlayerScript> shuffleCommand(MediaProviderID player, bool enabled) {
    const std::string key = enabled ? "shuffle.on" : "shuffle.off";
    switch (player) {
    case MediaProviderID::otherPlayers:
        return tellCommand(player, enabled ? "set shuffle enabled to true" : "set shuffle enabled to false", key);
    case MediaProviderID::spotify:
        return PlayerScript{
            .text = std::string(enabled ? PlayerScriptTexts::spotifyShuffleOn : PlayerScriptTexts::spotifyShuffleOff),
            .cacheKey = "spotify." + key,
        };
    }
    return std::nullopt;
}

std::optional<PlayerScript> favoriteCommand(MediaProviderID player, bool favorite) {
    if (player != MediaProviderID::otherPlayers) {
        return std::nullopt;
    }
    return PlayerScript{
        .text = std::string(favorite ? PlayerScriptTexts::musicFavoriteOn : PlayerScriptTexts::musicFavoriteOff),
        .cacheKey = favorite ? "music.favorite.on" : "music.favorite.off",
    };
}

}  // namespace

std::string_view applicationID(MediaProviderID player) {
    // The result must satisfy isGuardableApplicationID; otherwise the guard drops the script and
    // only the missing-application reply is left.
    return player == MediaProviderID::spotify ? "com.spotify.Client" : "org.gnome.Music";
}

MediaContent::Provider contentProvider(MediaProviderID player) {
    return player == MediaProviderID::spotify ? MediaContent::Provider::spotify : MediaContent::Provider::otherPlayers;
}

std::optional<std::string> seekPositionText(double seconds) {
    // NaN has to be caught first: it compares false with everything, would pass the test below,
    // and has no defined conversion to an integer.
    if (!std::isfinite(seconds)) {
        return std::nullopt;
    }
    if (seconds <= 0) {
        return "0";
    }
    // Limiting comes before the cast so that a huge request such as 1e300 still fits the integer
    // and gives "2147483647". Going through an integer also avoids the decimals that
    // std::to_string writes for a double: 83.5 gives "84", not "84.000000".
    return std::to_string(static_cast<long long>(std::round(std::min(seconds, 2147483647.0))));
}

std::optional<PlayerScript> commandScript(MediaProviderID player, const MediaAction& action) {
    switch (action.kind()) {
    case MediaAction::Case::playPause:
        return tellCommand(player, "playpause", "playpause");
    case MediaAction::Case::nextTrack:
        return tellCommand(player, "next track", "next");
    case MediaAction::Case::previousTrack:
        return tellCommand(player, "previous track", "previous");
    case MediaAction::Case::setShuffle:
        return shuffleCommand(player, action.flag());
    case MediaAction::Case::setFavorite:
        return favoriteCommand(player, action.flag());
    case MediaAction::Case::seek:
        if (const auto position = seekPositionText(action.seconds())) {
            // No key, because the position is part of the text: under a shared key, every later
            // seek would replay the first position compiled.
            return tellCommand(player, "set player position to " + *position, std::nullopt);
        }
        return std::nullopt;
    case MediaAction::Case::openApp:
        return std::nullopt;
    }
    return std::nullopt;
}

PlayerScript metadataQuery(MediaProviderID player) {
    const bool music = player == MediaProviderID::otherPlayers;
    PlayerScript script{
        .text = std::string(music ? PlayerScriptTexts::musicMetadata : PlayerScriptTexts::spotifyMetadata),
        .cacheKey = std::string(names(player).keyPrefix) + "metadata",
    };
    return guarded(player, std::move(script), MissingApplicationReply::notRunningToken);
}

std::optional<PlayerScript> commandRequest(MediaProviderID player, const MediaAction& action) {
    auto command = commandScript(player, action);
    if (!command) {
        return std::nullopt;
    }
    // The closing line is reached only when the command raised no error, so its token tells a
    // performed command from the guard's not-running answer. The key is still the bare command's;
    // running both forms on one runner would replay whichever was compiled first.
    command->text += "\nreturn \"";
    command->text += MediaReplyTokens::commandPerformed;
    command->text += '"';
    return guarded(player, std::move(*command), MissingApplicationReply::notRunningToken);
}

PlayerScript artworkQuery() {
    PlayerScript script{.text = std::string(PlayerScriptTexts::musicArtwork), .cacheKey = "music.artwork"};
    return guarded(MediaProviderID::otherPlayers, std::move(script), MissingApplicationReply::empty);
}

}  // namespace nimbrel::PlayerScripts
