#pragma once

#include <optional>
#include <string>

#include "platform/simulated/SimulatedFocusState.h"

// The bytes of the Focus store's two documents as the simulated Focus describes them, in the form the
// system's own store has: the asserted mode under "assertionDetailsModeIdentifier", the modes'
// configurations under "modeIdentifier" with their "name" and "symbolImageName".
namespace nimbrel::SimulatedFocusDocuments {

// "Assertions.json": the mode that is on, none asserted when no mode is on; text that is not JSON for
// a damaged store; absent when there is no store.
std::optional<std::string> assertions(const SimulatedFocusState& focus);
// "ModeConfigurations.json": the configuration of the mode that is on, with its name and symbol when
// it has them; absent when there is no store.
std::optional<std::string> configurations(const SimulatedFocusState& focus);

}  // namespace nimbrel::SimulatedFocusDocuments
