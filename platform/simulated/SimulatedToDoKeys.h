#pragma once

#include <nlohmann/json.hpp>

#include "platform/simulated/SimulatedToDoState.h"

namespace nimbrel::SimulatedToDoKeys {

// Applies the "thingsApplication" key's object: each member present ("toDos", "automationDenied",
// "fails") replaces its part. A to-do is an object with "title" and "id" (strings), and optionally "due"
// (whole seconds, negative when passed), "list", "tags" and "completed". Throws SimulatedScenarioError for
// anything else.
void apply(const nlohmann::json& value, SimulatedToDoState& toDoApplication);

}  // namespace nimbrel::SimulatedToDoKeys
