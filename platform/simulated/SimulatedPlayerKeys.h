#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/simulated/SimulatedPlayersState.h"

namespace nimbrel::SimulatedPlayerKeys {

// Applies a player key's object to `player`: each member present replaces its part ("state",
// "tracks", "currentTrack", "position", "shuffle", "automationDenied", "hangs",
// "quitsBeforeNextScript"); members left out keep theirs. Throws SimulatedScenarioError, naming `key`,
// for anything but an object, an unknown member or a value of the wrong kind.
void apply(const nlohmann::json& value, std::string_view key, SimulatedPlayerState& player);

}  // namespace nimbrel::SimulatedPlayerKeys
