#include "platform/simulated/SimulatedPlayerKeys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/simulated/SimulatedScenarioError.h"

namespace nimbrel::SimulatedPlayerKeys {

namespace {

using Playback = SimulatedPlayerState::Playback;

// Reads members of one object, naming "<key>.<member>" in its messages.
class MemberReader {
public:
    MemberReader(const nlohmann::json& object, std::string key) : object_(object), key_(std::move(key)) {}

    void requireOnly(std::initializer_list<std::string_view> members) const {
        if (!object_.is_object()) {
            throw SimulatedScenarioError("\"" + key_ + "\" must be an object");
        }
        for (const auto& item : object_.items()) {
            if (std::ranges::find(members, item.key()) == members.end()) {
                throw SimulatedScenarioError("unknown key \"" + key_ + "." + item.key() + "\"");
            }
        }
    }

    const nlohmann::json* find(std::string_view member) const {
        const auto found = object_.find(member);
        return found == object_.end() ? nullptr : &*found;
    }

    [[noreturn]] void fail(std::string_view member, std::string_view expected) const {
        throw SimulatedScenarioError("\"" + key_ + "." + std::string(member) + "\" must be " + std::string(expected));
    }

    void read(std::string_view member, std::string& into) const {
        if (const auto* value = find(member)) {
            if (!value->is_string()) {
                fail(member, "a string");
            }
            into = value->get<std::string>();
        }
    }

    void read(std::string_view member, bool& into) const {
        if (const auto* value = find(member)) {
            if (!value->is_boolean()) {
                fail(member, "true or false");
            }
            into = value->get<bool>();
        }
    }

    void read(std::string_view member, std::optional<bool>& into) const {
        if (const auto* value = find(member)) {
            if (!value->is_boolean() && !value->is_null()) {
                fail(member, "true, false or null");
            }
            into = value->is_null() ? std::nullopt : std::optional(value->get<bool>());
        }
    }

    // A finite number of seconds, zero or more.
    void read(std::string_view member, double& into) const {
        if (const auto* value = find(member)) {
            if (!value->is_number() || !std::isfinite(value->get<double>()) || value->get<double>() < 0) {
                fail(member, "a number of seconds, zero or more");
            }
            into = value->get<double>();
        }
    }

    void read(std::string_view member, std::size_t& into) const {
        if (const auto* value = find(member)) {
            if (!value->is_number_unsigned()) {
                fail(member, "an integer, zero or more");
            }
            into = value->get<std::size_t>();
        }
    }

private:
    const nlohmann::json& object_;
    std::string key_;
};

constexpr std::array<std::pair<std::string_view, Playback>, 5> playbacks{{
    {"stopped", Playback::stopped},
    {"playing", Playback::playing},
    {"paused", Playback::paused},
    {"fastForwarding", Playback::fastForwarding},
    {"rewinding", Playback::rewinding},
}};

SimulatedTrack track(const nlohmann::json& value, const std::string& key) {
    const MemberReader reader(value, key);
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
    const MemberReader reader(value, std::string(key));
    reader.requireOnly({"state", "tracks", "currentTrack", "position", "shuffle", "automationDenied", "hangs",
                        "quitsBeforeNextScript"});
    if (const auto* state = reader.find("state")) {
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
        player.tracks.clear();
        for (const auto& item : *tracks) {
            player.tracks.push_back(track(item, std::string(key) + ".tracks[]"));
        }
    }
    reader.read("currentTrack", player.currentTrack);
    reader.read("position", player.positionSeconds);
    reader.read("shuffle", player.shuffle);
    reader.read("automationDenied", player.automationDenied);
    reader.read("hangs", player.hangs);
    reader.read("quitsBeforeNextScript", player.quitsBeforeNextScript);
}

}  // namespace nimbrel::SimulatedPlayerKeys
