#pragma once

#include "platform/simulated/SimulatedScenario.h"

namespace nimbrel::DemoScenario {

// The timeline played when the program starts without a scenario file, so that the island has
// something to respond to. Meant to be repeated.
SimulatedScenario make();

}  // namespace nimbrel::DemoScenario
