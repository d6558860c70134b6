#pragma once

#include <nlohmann/json.hpp>

#include "platform/simulated/SimulatedSystemState.h"

namespace nimbrel::SimulatedStateKeys {

// Applies a scenario step's "set" object to `state`. Keys are applied in a fixed order (installed
// applications, running applications, frontmost application, operating system version, the four
// accessibility display options, accent colour, pointer location, session active, wake, test event,
// settings edit), whatever their order in the object. Throws SimulatedScenarioError for anything but
// an object, an unknown key or a value of the wrong kind; `state` is then left partly changed, so
// callers apply to a copy.
void apply(const nlohmann::json& set, SimulatedSystemState& state);

}  // namespace nimbrel::SimulatedStateKeys
