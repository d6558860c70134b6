/*
 * Reads a scenario's description of a music player into its simulated state. Each object goes
 * through a member reader that first refuses unknown members and then copies those present, so the
 * target's old value stands for a member left out. The playback state and the track list are
 * handled by hand, because one maps names to an enum and the other replaces a whole list.
 */
#include "platform/simulated/SimulatedPlayerKeys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/simulated/SimulatedMemberReader.h"

namespace nimbrel::SimulatedPlayerKeys {

namespace {

using Playback = SimulatedPlayerState::Playback;

constexpr std::array<std::pair<std::string_view, Playback>, 5> playbacks{{
    {"stopped", Playback::stopped},
    {"playing", Playback::playing},
    {"paused", Playback::paused},
    {"fastForwarding", Playback::fastForwarding},
    {"rewinding", Playback::rewinding},
}};

// Starts from a default track, so a member left out takes its default and not the value of a track
// that was there before.
SimulatedTrack track(const nlohmann::json& value, const std::string& key) {
    const SimulatedMemberReader reader(value, key);
    reader.requireOnly({"name", "artist", "album", "duration", "id", "artworkURL", "artworkData", "favorited"});
    SimulatedTrack result;
    reader.read("name", result.name);
    reader.read("artist", result.artist);
    reader.read("album", result.album);
    reader.read("duration", result.durationSeconds);
    reader.read("id", result.id);
    reader.read("artworkURL", result.artworkURL);
    reader.read("artworkData", result.artworkData);
    reader.read("favorited", result.favorited);
    return result;
}

}  // namespace

void apply(const nlohmann::json& value, std::string_view key, SimulatedPlayerState& player) {
    const SimulatedMemberReader reader(value, std::string(key));
    reader.requireOnly({"state", "tracks", "currentTrack", "position", "shuffle", "automationDenied", "hangs",
                        "quitsBeforeNextScript"});
    if (const auto* state = reader.find("state")) {
        // A value that is not a string equals no name, so the number 1 fails the same way as an
        // unknown word.
        const auto found = std::ranges::find_if(playbacks, [&](const auto& entry) { return *state == entry.first; });
        if (found == playbacks.end()) {
            reader.fail("state", "\"stopped\", \"playing\", \"paused\", \"fastForwarding\" or \"rewinding\"");
        }
        player.playback = found->second;
    }
    if (const auto* tracks = reader.find("tracks")) {
        if (!tracks->is_array()) {
            reader.fail("tracks", "an array of tracks");
        }
        // The new list replaces the old one; an empty array leaves the player without tracks.
        player.tracks.clear();
        for (const auto& item : *tracks) {
            player.tracks.push_back(track(item, std::string(key) + ".tracks[]"));
        }
    }
    // The index is not compared with the track list: one past the end is allowed and makes
    // current() return null.
    reader.read("currentTrack", player.currentTrack);
    reader.read("position", player.positionSeconds);
    reader.read("shuffle", player.shuffle);
    reader.read("automationDenied", player.automationDenied);
    reader.read("hangs", player.hangs);
    reader.read("quitsBeforeNextScript", player.quitsBeforeNextScript);
}

}  // namespace nimbrel::SimulatedPlayerKeys
