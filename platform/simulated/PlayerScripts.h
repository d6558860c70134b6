#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/events/MediaAction.h"
#include "core/events/MediaContent.h"
#include "core/events/MediaProviderID.h"

// The scripts the program sends to the music players, and the cache key each one is compiled under.
namespace nimbrel::PlayerScripts {

// A script text with the key of its compiled form; scripts whose text varies have no key.
struct PlayerScript {
    std::string text;
    std::optional<std::string> cacheKey{};

    bool operator==(const PlayerScript&) const = default;
};

std::string_view applicationID(MediaProviderID player);
MediaContent::Provider contentProvider(MediaProviderID player);

// The position a seek sends: 0 for zero or less, else the seconds limited to 2147483647 and rounded
// half away from zero, as a plain decimal integer; none for an infinite or NaN request.
std::optional<std::string> seekPositionText(double seconds);

// The bare command text for `action` (no guard, no result line); none when the player cannot do it
// (the streaming player's favourite, a seek that is not finite) and for openApp, which runs no script.
std::optional<PlayerScript> commandScript(MediaProviderID player, const MediaAction& action);

// What the players are sent: the running-application guard (answering the not-running token) in front
// of the metadata script, or of the command and its closing `return "nimbrel.player.command-performed"`.
PlayerScript metadataQuery(MediaProviderID player);
std::optional<PlayerScript> commandRequest(MediaProviderID player, const MediaAction& action);
// Music's cover art of the current track, guarded to answer the empty text when Music is gone.
PlayerScript artworkQuery();

}  // namespace nimbrel::PlayerScripts
