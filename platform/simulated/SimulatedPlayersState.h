#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace nimbrel {

// A track a simulated music player can play.
struct SimulatedTrack {
    std::string name;
    std::string artist{};
    std::string album{};
    // Seconds; 0 when the player knows no duration.
    double durationSeconds = 0;
    std::string id{};
    // The streaming player's cover-art address; empty for none.
    std::string artworkURL{};
    // Music's cover-art bytes; empty for none.
    std::string artworkData{};
    std::optional<bool> favorited{};

    bool operator==(const SimulatedTrack&) const = default;
};

// One simulated music player. Whether it runs is the applications section's business.
struct SimulatedPlayerState {
    enum class Playback { stopped, playing, paused, fastForwarding, rewinding };

    Playback playback = Playback::stopped;
    std::vector<SimulatedTrack> tracks{};
    // The current track's index in `tracks`; out of range, reading the current track fails.
    std::size_t currentTrack = 0;
    double positionSeconds = 0;
    // None: the player cannot tell (Music) or the context allows no shuffling (the streaming player).
    std::optional<bool> shuffle{};
    // Failure injection: every script is refused with error -1743; every script hangs until its
    // command time-out; the player quits just before the next script runs (once).
    bool automationDenied = false;
    bool hangs = false;
    bool quitsBeforeNextScript = false;

    const SimulatedTrack* current() const { return currentTrack < tracks.size() ? &tracks[currentTrack] : nullptr; }

    bool operator==(const SimulatedPlayerState&) const = default;
};

// The music players of the simulated system.
struct SimulatedPlayersState {
    SimulatedPlayerState music;
    SimulatedPlayerState spotify;

    bool operator==(const SimulatedPlayersState&) const = default;
};

}  // namespace nimbrel
