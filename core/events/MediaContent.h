#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace nimbrel {

// The track now playing.
struct MediaContent {
    enum class Provider {
        otherPlayers,
        spotify,
    };

    enum class PlayerState {
        playing,
        paused,
        stopped,
    };

    Provider provider = Provider::otherPlayers;
    PlayerState state = PlayerState::stopped;
    std::string title{};
    std::string artist{};
    std::optional<std::string> album{};
    // Seconds from the start of the track.
    double positionSeconds = 0;
    // Track length; absent when the player reports none or a value not above zero.
    std::optional<double> durationSeconds{};
    // Identifies the track across polls and for the artwork cache.
    std::string trackKey{};
    // Absent when the player does not report it.
    std::optional<bool> shuffleEnabled{};
    std::optional<bool> isFavorited{};

    bool operator==(const MediaContent& other) const;
};

inline constexpr std::array<MediaContent::Provider, 2> allMediaProviders{
    MediaContent::Provider::otherPlayers,
    MediaContent::Provider::spotify,
};

// The raw text, equal to the case name.
std::string_view rawValue(MediaContent::Provider provider);
// Exactly one of the raw texts, letter case mattering; nothing otherwise.
std::optional<MediaContent::Provider> mediaProviderFromRawValue(std::string_view text);

// JSON form: a string holding the raw text.
void to_json(nlohmann::json& json, const MediaContent::Provider& provider);
void from_json(const nlohmann::json& json, MediaContent::Provider& provider);

}  // namespace nimbrel
